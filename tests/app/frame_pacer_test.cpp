// Live frames wait for slots counted from a start time: late wake-ups and
// uneven frames never add up to drift, and a long stall starts the count again.
#include "frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A clock the test moves: frames take `work` seconds, and a sleep wakes `late` after its time.
struct FakeClock {
    double now = 100;
    double late = 0;
    std::vector<double> starts; // when each frame began, after its wait

    app::FramePacer pacer() {
        return app::FramePacer([this] { return now; }, [this](double t) { now = std::max(now, t + late); });
    }
    void frames(app::FramePacer& p, int n, double fps, double work) {
        for (int i = 0; i < n; ++i) {
            now += work;
            p.wait(fps);
            starts.push_back(now);
        }
    }
};

TEST(FramePacer, SlotsCountFromTheStartSoMinutesDoNotDrift) {
    FakeClock c;
    c.late = 0.0004; // every wake-up a little late
    app::FramePacer p = c.pacer();
    // Ten minutes at 50 frames a second, frames of uneven work, all shorter than a slot.
    const int n = 50 * 600;
    for (int i = 0; i < n; ++i)
        c.frames(p, 1, 50, i % 3 == 0 ? 0.015 : 0.004);
    EXPECT_NEAR(c.starts.back() - c.starts.front(), (n - 1) / 50.0, 0.001);
    for (size_t i = 1; i < c.starts.size(); ++i)
        ASSERT_NEAR(c.starts[i] - c.starts[i - 1], 0.02, 0.0005) << "frame " << i;
}

TEST(FramePacer, AShortOverrunCatchesUpAndALongOneReanchors) {
    FakeClock c;
    app::FramePacer p = c.pacer();
    c.frames(p, 3, 50, 0.005);
    const double anchor = c.starts.back();
    // 30 ms of work: 10 ms late, less than a frame; the next slot keeps the grid.
    c.frames(p, 1, 50, 0.030);
    c.frames(p, 1, 50, 0.002);
    EXPECT_NEAR(c.starts[3], anchor + 0.030, 1e-9) << "no wait for a slot already past";
    EXPECT_NEAR(c.starts[4], anchor + 0.040, 1e-9) << "back on the grid";
    // A 100 ms stall: no burst of frames to catch up, the count starts again from then.
    c.frames(p, 1, 50, 0.100);
    const double stalled = c.starts.back();
    c.frames(p, 2, 50, 0.001);
    EXPECT_NEAR(c.starts[6], stalled + 0.020, 1e-9);
    EXPECT_NEAR(c.starts[7], stalled + 0.040, 1e-9);
}

TEST(FramePacer, ANewRateStartsItsOwnCount) {
    FakeClock c;
    app::FramePacer p = c.pacer();
    c.frames(p, 3, 50, 0.001);
    c.frames(p, 3, 60, 0.001);
    EXPECT_NEAR(c.starts[4] - c.starts[3], 1 / 60.0, 1e-9);
    EXPECT_NEAR(c.starts[5] - c.starts[4], 1 / 60.0, 1e-9);
    EXPECT_EQ(app::FramePacer::rateFor(50), 50);
    EXPECT_EQ(app::FramePacer::rateFor(-1), 60) << "no target: 60";
    EXPECT_EQ(app::FramePacer::rateFor(0), 60);
}

// A browser's display frames: each callback runs a game frame only when its slot has come.
TEST(FramePacer, ReadyTakesDisplayFramesAtTheGameRate) {
    struct Case {
        double display, fps, jitter;
        int expected; // game frames in one second
    };
    for (const Case& k : {Case{60, 60, 0.002, 60}, Case{60, 30, 0.002, 30}, Case{120, 60, 0.001, 60},
                          Case{144, 60, 0, 60}, Case{60, 50, 0.002, 50}, Case{50, 60, 0, 50}}) {
        double now = 10;
        app::FramePacer p([&] { return now; }, [](double) { FAIL() << "ready never sleeps"; });
        int frames = 0;
        const int callbacks = static_cast<int>(k.display);
        for (int i = 0; i <= callbacks; ++i) {
            now = 10 + i / k.display + (i % 2 ? k.jitter : -k.jitter);
            if (p.ready(k.fps) && i > 0) ++frames;
        }
        EXPECT_NEAR(frames, k.expected, 1) << k.display << " Hz display at " << k.fps;
    }
}

TEST(FramePacer, ReadyAfterAStallStartsTheCountAgain) {
    double now = 0;
    app::FramePacer p([&] { return now; }, [](double) {});
    EXPECT_TRUE(p.ready(30)) << "the first frame runs at once";
    now = 0.02;
    EXPECT_FALSE(p.ready(30)) << "before the slot";
    now = 0.5;
    EXPECT_TRUE(p.ready(30)) << "a stall runs one frame, not a burst";
    now = 0.51;
    EXPECT_FALSE(p.ready(30));
    now = 0.5 + 1 / 30.0;
    EXPECT_TRUE(p.ready(30));
}

} // namespace
