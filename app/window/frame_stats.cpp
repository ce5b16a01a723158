/*
 * Splits elapsed time among the parts by charging each mark with the time since the one before, so
 * a mark belongs right after the work it measures. Printing averages those sums over the finished
 * frames.
 */
#include "frame_stats.h"

#include <cstdio>

namespace window {

void FrameStats::mark(Part part) {
    const Clock::time_point now = Clock::now();
    seconds_[part] += std::chrono::duration<double>(now - last_).count();
    last_ = now;
}

void FrameStats::print(std::ostream& out, int width, int height) const {
    const double wall = std::chrono::duration<double>(last_ - started_).count();
    // With no finished frame the divisor is 1, which avoids dividing by zero.
    const double n = frames_ > 0 ? static_cast<double>(frames_) : 1;
    char line[256];
    std::snprintf(
        line, sizeof line,
        "stats: %ld frames at %dx%d, %.1f frames per second; per frame: logic %.2f ms, drawing %.2f ms, "
        "ui %.2f ms, present %.2f ms\n",
        frames_, width, height, wall > 0 ? static_cast<double>(frames_) / wall : 0.0,
        1000 * seconds_[Logic] / n, 1000 * seconds_[Drawing] / n, 1000 * seconds_[Ui] / n,
        1000 * seconds_[Present] / n);
    out << line;
}

} // namespace window
