/*
 * Checks how long a frame lasts under a fixed and under a measured clock, and how that length
 * feeds game time, real time and physics steps. Most tests drive a fake wall clock by hand, moving
 * it between steps, so a change shows up in the frame after it. The scene test also covers which
 * clock lets a scene choose the frame rate.
 */
#include "engine/engine.h"
#include "engine/frame/frame_clock.h"
#include "host/reflect.h"
#include "host/world.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Frame {
    // `unscaled` is the frame's real length, `delta` the game time it adds after scaling and
    // capping.
    float unscaled, delta;
    double time, realTime;
};

// Steps one frame per entry of `realLengths` (the fake clock advances by it
// between frame starts) and reads the time the frame saw.
std::vector<Frame> run(engine::FrameClock clock, const std::vector<double>& realLengths, float timeScale = 1,
                       double* fakeNow = nullptr) {
    testing_support::TestContext e({.frameRate = 50, .clock = std::move(clock)});
    host::Time& t = e.world().time();
    t.setTimeScale(timeScale);
    std::vector<Frame> out;
    for (double length : realLengths) {
        e.step();
        out.push_back({t.unscaledDeltaTime(), t.deltaTime(), t.time(), t.realTime()});
        // Advanced after the frame has been read, so entry i is the length of frame i + 1 and the
        // last entry is seen by no frame.
        if (fakeNow) *fakeNow += length;
    }
    return out;
}

TEST(FrameClockTest, FixedFramesLastTheNominalLengthWhateverTheWallClock) {
    double now = 100;
    const auto frames = run(engine::FrameClock(), {0.5, 0.001, 2}, 2, &now);
    for (const Frame& f : frames) {
        EXPECT_FLOAT_EQ(f.unscaled, 0.02f);
        EXPECT_FLOAT_EQ(f.delta, 0.04f);
    }
    // Three frames of 0.02 s at time scale 2 give 0.12 s of game time, against 0.06 s of real
    // time.
    EXPECT_NEAR(frames.back().time, 0.12, 1e-6);
    EXPECT_NEAR(frames.back().realTime, 0.06, 1e-6);
}

TEST(FrameClockTest, MeasuredFramesLastTheRealTimeSinceThePreviousFrameBegan) {
    auto now = std::make_shared<double>(100);
    auto clock = engine::FrameClock::measured([now] { return *now; });
    // The first frame has nothing to measure against and lasts the nominal 0.02 s.
    const auto frames = run(std::move(clock), {0.05, 0.01, 2.0, 0.03}, 0.5f, now.get());
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_FLOAT_EQ(frames[0].unscaled, 0.02f);
    EXPECT_FLOAT_EQ(frames[1].unscaled, 0.05f);
    EXPECT_FLOAT_EQ(frames[1].delta, 0.025f) << "game time is real time x time scale";
    EXPECT_FLOAT_EQ(frames[2].unscaled, 0.01f);
    EXPECT_FLOAT_EQ(frames[3].unscaled, 2.0f) << "real time is not capped";
    EXPECT_FLOAT_EQ(frames[3].delta, host::Time::kMaxFrameGameTime) << "game time is";
    // 0.02 + 0.05 + 0.01 + 2.0; the final 0.03 comes after the last frame.
    EXPECT_NEAR(frames[3].realTime, 2.08, 1e-6);
    // Half of each real length, except the last: 2.0 x 0.5 = 1.0 s is cut to the cap of 1/3 s.
    EXPECT_NEAR(frames[3].time, 0.01 + 0.025 + 0.005 + 1.0 / 3.0, 1e-6);
}

TEST(FrameClockTest, AMeasuredClockThatStepsBackGivesAnEmptyFrame) {
    auto now = std::make_shared<double>(100);
    const auto frames = run(engine::FrameClock::measured([now] { return *now; }), {-1, 0}, 1, now.get());
    // The clock went from 100 to 99 between the frames, and the negative difference is held at
    // zero instead of running time backwards.
    EXPECT_FLOAT_EQ(frames[1].unscaled, 0);
    EXPECT_FLOAT_EQ(frames[1].delta, 0);
}

TEST(FrameClockTest, AGivenLengthLastsOneFrameOnEitherClock) {
    double now = 100;
    testing_support::TestContext fixed({.frameRate = 50});
    fixed.engine().setNextFrameLength(0.125f);
    fixed.step(2);
    // The second frame is back to the nominal length, so the given one was used up by the first.
    EXPECT_FLOAT_EQ(fixed.world().time().unscaledDeltaTime(), 0.02f);
    // 0.125 s for the given frame plus 0.02 s for the next.
    EXPECT_NEAR(fixed.world().time().realTime(), 0.145, 1e-6);
    // The clock captures `now` by reference, so `now` is declared before the context that reads
    // it.
    testing_support::TestContext measured({.clock = engine::FrameClock::measured([&now] { return now; })});
    measured.step();
    now += 0.5;
    measured.engine().setNextFrameLength(0.03f);
    measured.step();
    EXPECT_FLOAT_EQ(measured.world().time().unscaledDeltaTime(), 0.03f) << "the given length, not the 0.5 s";
}

// A scene's own rate is for live play: scripted runs keep the length of their frames.
TEST(FrameClockTest, ASceneSetsItsTargetFrameRateOnMeasuredFramesOnly) {
    const char* scene = R"({"name": "paced", "targetFrameRate": 50, "objects": []})";
    testing_support::TestContext fixed;
    fixed.load(scene);
    // The scene asks for 50, but under the fixed clock the rate stays at -1.
    EXPECT_EQ(fixed.world().time().targetFrameRate(), -1);
    testing_support::TestContext live({.clock = engine::FrameClock::measured()});
    live.load(scene);
    EXPECT_EQ(live.world().time().targetFrameRate(), 50);
    // Set by hand to a value no scene here uses, to show that the next load does not reset it.
    live.world().time().setTargetFrameRate(60);
    live.load(R"({"name": "free", "objects": []})");
    EXPECT_EQ(live.world().time().targetFrameRate(), 60) << "a scene without one leaves the rate";
    EXPECT_THROW(live.load(R"({"name": "bad", "targetFrameRate": 0.5, "objects": []})"), std::exception);
}

class StepCounter : public host::Component {
public:
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

TEST(FrameClockTest, MeasuredGameTimeDrivesTheFixedSteps) {
    auto now = std::make_shared<double>(0);
    testing_support::TestContext e({.clock = engine::FrameClock::measured([now] { return *now; })});
    auto* counter = e.world().createObject("c").addComponent<StepCounter>();
    e.step(); // the nominal 1/60 s: no 0.02 s step yet
    EXPECT_EQ(counter->steps, 0);
    *now += 0.1;
    // 1/60 + 0.1 is about 0.1167 s of game time: five steps of 0.02 s, with about 0.0167 s left
    // over.
    e.step();
    EXPECT_EQ(counter->steps, 5) << "0.1 s measured plus the 1/60 s before";
}

} // namespace

TRIFORM_COMPONENT(StepCounter)
