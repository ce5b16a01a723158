/*
 * Splits running time among the parts of a frame by charging each stretch between marks to one
 * part, and keeps every frame's length for the printed median and 99th percentile.
 */
#include "frame_stats.h"

#include <algorithm>
#include <cstdio>

namespace window {

double FrameStats::quantile(double q) const {
    if (lengths_.empty()) return 0;
    std::vector<double> sorted = lengths_;
    std::sort(sorted.begin(), sorted.end());
    // Adding 0.5 rounds to the nearest rank: with 100 lengths, 0.99 gives 98.51 and so index 98.
    return sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5)];
}

void FrameStats::mark(Part part) {
    const Clock::time_point now = Clock::now();
    seconds_[part] += std::chrono::duration<double>(now - last_).count();
    last_ = now;
}

// The frame ends at the last mark, not now, so call this after marking the frame's final part;
// time since then falls to the next frame.
void FrameStats::frameDone() {
    ++frames_;
    lengths_.push_back(std::chrono::duration<double>(last_ - lastDone_).count());
    lastDone_ = last_;
}

void FrameStats::print(std::ostream& out, int width, int height) const {
    const double wall = std::chrono::duration<double>(last_ - started_).count();
    const double n = frames_ > 0 ? static_cast<double>(frames_) : 1;
    char line[256];
    std::snprintf(
        line, sizeof line,
        "stats: %ld frames at %dx%d, %.1f frames per second; per frame: logic %.2f ms, drawing %.2f ms, "
        "ui %.2f ms, present %.2f ms, waiting %.2f ms; frame length median %.2f ms, 99th percentile "
        "%.2f ms\n",
        frames_, width, height, wall > 0 ? static_cast<double>(frames_) / wall : 0.0,
        1000 * seconds_[Logic] / n, 1000 * seconds_[Drawing] / n, 1000 * seconds_[Ui] / n,
        1000 * seconds_[Present] / n, 1000 * seconds_[Waiting] / n, 1000 * quantile(0.5),
        1000 * quantile(0.99));
    out << line;
}

} // namespace window
