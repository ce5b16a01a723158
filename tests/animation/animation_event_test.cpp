/*
 * Checks that timed events on animator states call component operations by name in the right
 * frame, and that the loader refuses malformed event lists. The fixture puts a sink and an
 * animator on one object and steps the world, while the sink writes down each call with its frame
 * number, so the expected strings prove both order and timing. The loader test needs no world: it
 * parses small JSON texts and compares the resulting events or the error text.
 */
#include "controller_builders.h"
#include "engine/animation/controller_loader.h"
#include "engine/content/content_error.h"
#include "engine/content/json.h"
#include "host/animation.h"
#include "support/world_fixture.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace anim_test;

namespace {

// Notes every event it receives, with the frame it came on.
class EventSink : public host::Component {
public:
    std::vector<std::string> heard;
    void Hit() { note("Hit"); }
    void Count(int n) { note("Count " + std::to_string(n)); }
    void Boom() { throw std::runtime_error("boom"); }
    // Events find their receiver through these registered names, not through the C++ methods, so
    // an operation left out here could not be called by an event.
    static void reflect(host::TypeBuilder<EventSink>& t) {
        t.op("Hit", &EventSink::Hit).op("Count", &EventSink::Count).op("Boom", &EventSink::Boom);
    }

private:
    void note(const std::string& what) {
        heard.push_back(std::to_string(world().time().frameCount()) + " " + what);
    }
};

host::AnimatorEvent event(float time, std::string function, host::Value argument = {}) {
    return {time, std::move(function), std::move(argument)};
}

// One-second states at 10 frames a second: frame N ends at state time N / 10.
struct AnimationEventTest : testing_support::WorldTest {
    AnimationEventTest() { world().time().setTargetFrameRate(10); }

    EventSink& animate(host::AnimatorState state) {
        controller = std::make_unique<host::AnimatorController>(
            "c", host::AnimatorControllerDefinition{{}, {layer({std::move(state)})}});
        host::GameObject& o = world().createObject("o");
        sink = o.addComponent<EventSink>();
        o.addComponent<host::Animator>()->setController(controller.get());
        return *sink;
    }

    // The animator is handed a raw pointer, so the fixture has to keep the controller while the
    // world steps.
    std::unique_ptr<host::AnimatorController> controller;
    EventSink* sink = nullptr;
};

} // namespace

TRIFORM_COMPONENT(EventSink)

TEST_F(AnimationEventTest, EventsFireWhenTheStateTimeCrossesThemOncePerLoop) {
    auto s = state("Run", 1, true);
    // Frame 1 covers 0 to 0.1 and fires the event at 0; frame 4 covers 0.3 to 0.4 and crosses
    // 0.35. The loop wraps in frames 10 and 20, so 25 frames give three of each.
    s.events = {event(0, "Hit"), event(0.35f, "Count", 7)};
    EventSink& sink = animate(s);
    step(25);
    EXPECT_EQ(sink.heard, (std::vector<std::string>{"1 Hit", "4 Count 7", "10 Hit", "14 Count 7", "20 Hit",
                                                    "24 Count 7"}));
}

TEST_F(AnimationEventTest, AStateThatEndsFiresItsLastEventOnceAndAFaultyReceiverIsLogged) {
    auto s = state("Once", 1, false);
    // Both events at 0.5 fall due in frame 5, one throwing and one without a receiver, yet the Hit
    // at the end must still arrive in frame 10 and not repeat in the 20 frames after it.
    s.events = {event(1, "Hit"), event(0.5f, "Boom"), event(0.5f, "Nobody")};
    EventSink& sink = animate(s);
    step(30);
    EXPECT_EQ(sink.heard, (std::vector<std::string>{"10 Hit"}));
    const auto log = logTexts();
    EXPECT_NE(std::find(log.begin(), log.end(), "EventSink.Boom: boom"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "animation event \"Nobody\" on o has no receiver"),
              log.end());
}

TEST(AnimationEventLoader, ReadsEventsAndRefusesBadOnes) {
    auto load = [](const std::string& events) {
        host::Assets assets;
        const auto v = engine::json::parse(
            R"({"name": "c", "layers": [{"states": [{"name": "A", "events": )" + events + "}]}]}");
        engine::addAnimatorController(assets, "c", v, "assets.json");
        // The list comes back as a copy, which matters because the assets that own the controller
        // end with this call.
        return assets.find<host::AnimatorController>("c")->layers()[0].states[0].events;
    };
    const auto events =
        load(R"([{"time": 0.25, "function": "Count", "argument": 3}, {"time": 1, "function": "Hit"}])");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].time, 0.25f);
    EXPECT_EQ(events[0].argument.as<int>(), 3);
    EXPECT_TRUE(events[1].argument.isNull());

    // Every text breaks one rule, and error is a fragment looked for in the message, so the
    // wording around it may change.
    struct Case {
        const char* events;
        const char* error;
    } cases[] = {
        {R"([{"time": 1.5, "function": "Hit"}])", "a normalized time from 0 to 1"},
        {R"([{"time": 0.5, "function": "NoSuchOperation"}])",
         "no component kind has an operation \"NoSuchOperation\""},
        {R"([{"function": "Hit"}])", "missing \"time\""},
        {R"([{"time": 0.5, "function": "Hit", "argument": [1]}])", "an event argument is"},
    };
    for (const Case& c : cases) {
        try {
            load(c.events);
            // Reached only if the bad text loaded without an exception.
            ADD_FAILURE() << "accepted " << c.events;
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}
