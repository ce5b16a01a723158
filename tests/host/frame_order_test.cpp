/*
 * Loads small JSON scenes, steps the world and compares the journal of hook names with the
 * expected order or count. Hooks append to one static journal, so what a test reads depends on
 * when it was last cleared. Hooks that run during loading are therefore checked or cleared away
 * before frames are counted.
 */
#include "probe_component.h"
#include "support/world_fixture.h"

#include <algorithm>

using testing_support::WorldTest;

namespace {

class FrameOrderTest : public WorldTest {
protected:
    // The journal outlives any one fixture, so clearing it is registered as a reset to keep one
    // test's lines out of another.
    FrameOrderTest() : WorldTest({.resets = {[] { Journal::lines().clear(); }}}) {}
    std::vector<std::string> journal() const { return Journal::lines(); }
};

// A routine and a delayed call on the same component, to place phase 5.
class Phases : public host::Component {
public:
    void start() override {
        // Both are set off in start(), yet the call with delay 0 lands in frame 1 and the
        // routine's first line in frame 2.
        startRoutine(run());
        invoke("late", 0);
    }
    void late() { Journal::lines().push_back("delayed"); }
    host::Routine run() {
        while (true) {
            // Waiting before writing is what keeps "routine" out of the frame that started it.
            co_await host::nextFrame();
            Journal::lines().push_back("routine");
        }
    }
    static void reflect(host::TypeBuilder<Phases>& t) { t.op("late", &Phases::late); }
};

} // namespace

TRIFORM_COMPONENT(Phases)

TEST_F(FrameOrderTest, HooksRunInTheBriefsOrder) {
    world().time().setTargetFrameRate(50); // one physics step of 0.02 s per frame
    load(
        R"({"name": "t", "objects": [{"name": "A", "components": [{"type": "Probe", "label": "a"}, {"type": "Phases"}]}]})");
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.awake", "a.onEnable"}));
    Journal::lines().clear();
    step();
    step();
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"a.start", "a.fixedUpdate", "a.update", "delayed", "a.lateUpdate",
                                        "a.fixedUpdate", "a.update", "routine", "a.lateUpdate"}));
}

TEST_F(FrameOrderTest, FixedStepsFollowGameTime) {
    load(R"({"name": "t", "objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    auto fixedSteps = [&](int frames) {
        Journal::lines().clear();
        step(frames);
        return std::count(Journal::lines().begin(), Journal::lines().end(), "p.fixedUpdate");
    };
    world().time().setTargetFrameRate(10); // 0.1 s frames: five 0.02 s steps each
    EXPECT_EQ(fixedSteps(2), 10);
    world().time().setTimeScale(0);
    EXPECT_EQ(fixedSteps(5), 0);
    world().time().setTimeScale(1);
    world().time().setTargetFrameRate(1); // capped at 1/3 s of game time
    // 1/3 s holds 16 whole steps of 0.02 s (0.32 s); without the cap, one second would give 50.
    EXPECT_EQ(fixedSteps(1), 16);
    EXPECT_NEAR(world().time().deltaTime(), 1.0f / 3.0f, 1e-6f);
}

TEST_F(FrameOrderTest, InactiveObjectsWakeOnFirstActivationAndStartBeforeTheirFirstUpdate) {
    load(R"({"name": "t", "objects": [{"name": "A", "active": false, "components": [{"type": "Probe"}]}]})");
    step(3);
    EXPECT_TRUE(journal().empty());
    object("A").setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"p.awake", "p.onEnable"}));
    step();
    // Entries 0 and 1 came from setActive; index 2 is the first hook of the step.
    EXPECT_EQ(journal()[2], "p.start");
    object("A").setActive(false);
    object("A").setActive(true);
    EXPECT_EQ(std::count(Journal::lines().begin(), Journal::lines().end(), "p.awake"), 1);
    EXPECT_EQ(std::count(Journal::lines().begin(), Journal::lines().end(), "p.onEnable"), 2);
}

TEST_F(FrameOrderTest, DisabledComponentsGetNoFrameHooks) {
    world().time().setTargetFrameRate(50);
    load(R"({"name": "t", "objects": [{"name": "A", "components": [{"type": "Probe", "enabled": false}]}]})");
    step(2);
    // A disabled component still wakes with its active object, but onEnable and start wait until
    // it is enabled.
    EXPECT_EQ(journal(), (std::vector<std::string>{"p.awake"}));
    object("A").getComponent<Probe>()->setEnabled(true);
    step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"p.awake", "p.onEnable", "p.start", "p.fixedUpdate",
                                                   "p.update", "p.lateUpdate"}));
}
