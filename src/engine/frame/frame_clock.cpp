/*
 * Decides how long each frame lasts and advances the time fields by it. A length set for the next
 * frame wins over the measured gap between frame starts, which wins over the nominal length;
 * without a time source nothing is measured.
 */
#include "engine/frame/frame_clock.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {

FrameClock FrameClock::measured(Source now) {
    FrameClock clock;
    clock.now_ = now ? std::move(now) : Source(steadySeconds);
    return clock;
}

double FrameClock::steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void FrameClock::beginFrame(host::Time& t, float runnerFrameRate) {
    // A target rate of 50 gives 0.02 seconds, whatever the runner's rate.
    const float nominal =
        t.targetFrameRate_ > 0 ? 1.0f / static_cast<float>(t.targetFrameRate_) : 1.0f / runnerFrameRate;
    float real = nominal;
    if (now_) {
        // The first frame has nothing to measure against; it lasts the nominal length.
        const double start = now_();
        // A source that steps backwards gives a length of zero, never a negative one.
        if (lastStart_) real = static_cast<float>(std::max(0.0, start - *lastStart_));
        lastStart_ = start;
    }
    if (nextLength_) real = *std::exchange(nextLength_, std::nullopt);
    t.frameCount_ += 1;
    t.unscaledDeltaTime_ = real;
    t.deltaTime_ = std::min(real * t.timeScale_, host::Time::kMaxFrameGameTime);
    t.time_ += t.deltaTime_;
    t.realTime_ += real;
}

} // namespace engine
