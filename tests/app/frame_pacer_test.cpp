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

} // namespace
