/*
 * Paces frames on a grid of evenly spaced slots: `take` works out when the next one is due, `wait`
 * sleeps until then, and `ready` only tells whether it has nearly come. Both share one anchor time
 * and slot count.
 */
#include "frame_pacer.h"

#include <chrono>
#include <optional>
#include <thread>

namespace app {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void sleepUntilSteady(double t) {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(t))));
}

} // namespace

FramePacer::FramePacer() : FramePacer(steadySeconds, sleepUntilSteady) {}

FramePacer::FramePacer(Now now, SleepUntil sleepUntil)
    : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

std::optional<double> FramePacer::take(double fps, double now) {
    if (fps != fps_) {
        fps_ = fps;
        anchor_ = now;
        slot_ = 0;
        return std::nullopt;
    }
    const double period = 1 / fps;
    const double due = anchor_ + static_cast<double>(slot_ + 1) * period;
    // At 50 fps anchored at 10 s, slot 1 is due at 10.02: a frame arriving by 10.04 still takes
    // it, a later one restarts the count.
    if (now > due + period) {
        anchor_ = now;
        slot_ = 0;
        return std::nullopt;
    }
    ++slot_;
    return due;
}

void FramePacer::wait(double fps) {
    const double now = now_();
    if (const auto due = take(fps, now); due && now < *due) sleepUntil_(*due);
}

bool FramePacer::ready(double fps) {
    const double now = now_();
    // Too early leaves the slot untaken, or polling would use slots up. With that anchor the
    // answer turns true at 10.015.
    if (fps == fps_ && now < anchor_ + (static_cast<double>(slot_ + 1) - 0.25) / fps) return false;
    take(fps, now);
    return true;
}

} // namespace app
