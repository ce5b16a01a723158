/*
 * Checks when routines resume, stop and finish by comparing recorded frame counts with exact
 * lists. A Waiter is given its wait, its coroutine is started through startRoutine, and step()
 * then advances the frames. Entry 0 is written at the start, before a step has run.
 */
#include "support/world_fixture.h"

using testing_support::WorldTest;

namespace {

// Records the frame at which each step of a routine ran.
class Waiter : public host::Component {
public:
    std::vector<int> frames;
    // Must be set before run() reaches its first wait, since calling an empty std::function
    // throws.
    std::function<host::WaitAwaitable()> wait;
    // Records once before waiting and once after each wait, so a finished run leaves steps + 1
    // entries.
    host::Routine run(int steps) {
        frames.push_back(world().time().frameCount());
        for (int i = 0; i < steps; ++i) {
            co_await wait();
            frames.push_back(world().time().frameCount());
        }
    }
    host::Routine waitFor(host::RoutineRef other) {
        co_await other;
        // Negated to tell this entry from those run() writes to the same list.
        frames.push_back(-world().time().frameCount());
    }
};

} // namespace

TRIFORM_COMPONENT(Waiter)

class RoutineTest : public WorldTest {
protected:
    Waiter& make() {
        host::GameObject& o = world().createObject("W");
        return *o.addComponent<Waiter>();
    }
};

TEST_F(RoutineTest, EachWaitResumesWhenDue) {
    struct Case {
        const char* what;
        std::function<host::WaitAwaitable()> wait;
        float timeScale;
        // At 60 frames a second, 0.05 s lasts three frames, so two waits end at 3 and 6. Half
        // speed doubles that to 6 and 12. At time scale 0 game waits never end, while real ones
        // keep their pace.
        std::vector<int> frames; // frame 0 is the start, before any step
    } cases[] = {
        {"one frame", host::nextFrame, 1, {0, 1, 2}},
        {"game seconds", [] { return host::seconds(0.05f); }, 1, {0, 3, 6}},
        {"game seconds at half speed", [] { return host::seconds(0.05f); }, 0.5f, {0, 6, 12}},
        {"game seconds held at time scale 0", [] { return host::seconds(0.05f); }, 0, {0}},
        {"real seconds at time scale 0", [] { return host::realSeconds(0.05f); }, 0, {0, 3, 6}},
        {"a tiny game wait is one frame", [] { return host::seconds(0.001f); }, 1, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        // Runs the setup again for each row, because the expected lists count from frame 0.
        SetUp();
        world().time().setTargetFrameRate(60);
        world().time().setTimeScale(c.timeScale);
        Waiter& w = make();
        w.wait = c.wait;
        w.startRoutine(w.run(2));
        // Twelve steps just reach the last entry of the slowest row.
        step(12);
        EXPECT_EQ(w.frames, c.frames) << c.what;
    }
}

TEST_F(RoutineTest, StopsByNameAndWhenItsObjectIsDeactivated) {
    Waiter& w = make();
    w.wait = host::nextFrame;
    w.startRoutine(w.run(100), "a");
    w.startRoutine(w.run(100), "b");
    step(2);
    w.stopRoutine("a");
    step(2);
    // Two entries at the start, two routines over two steps, then "b" alone for two more: 2 + 4 +
    // 2 = 8.
    EXPECT_EQ(w.frames.size(), 2u + 2 * 2 + 2);
    w.gameObject().setActive(false);
    // Reactivating straight away shows that deactivation ended the routine rather than pausing it.
    w.gameObject().setActive(true);
    const size_t before = w.frames.size();
    step(3);
    EXPECT_EQ(w.frames.size(), before);
}

TEST_F(RoutineTest, WaitsForAnotherRoutineToFinish) {
    Waiter& w = make();
    w.wait = host::nextFrame;
    host::RoutineRef first = w.startRoutine(w.run(3));
    w.startRoutine(w.waitFor(first));
    step(5);
    // The waiting routine resumes in frame 3, the same frame in which the first one finishes, and
    // writes after it.
    EXPECT_EQ(w.frames, (std::vector<int>{0, 1, 2, 3, -3}));
    EXPECT_TRUE(first.finished());
}

TEST_F(RoutineTest, EndsWithItsObject) {
    Waiter& w = make();
    w.wait = host::nextFrame;
    host::RoutineRef r = w.startRoutine(w.run(100));
    world().destroy(w.gameObject());
    step();
    EXPECT_TRUE(r.finished());
}
