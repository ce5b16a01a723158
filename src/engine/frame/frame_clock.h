#pragma once
// How long a frame lasts. Fixed: every frame lasts the nominal length (1 /
// target frame rate, else the runner's rate), so scripted runs and tests
// repeat exactly. Measured: a frame lasts the real time since the previous
// frame began, as a window needs. Either way game time advances by the
// frame's length x time scale, capped at Time::kMaxFrameGameTime.
#include "host/time.h"

#include <functional>
#include <optional>

namespace engine {

class FrameClock {
public:
    // Seconds on a monotonic clock.
    using Source = std::function<double()>;

    FrameClock() = default; // fixed
    static FrameClock measured(Source now = steadySeconds);
    bool isMeasured() const { return static_cast<bool>(now_); }
    // The next frame lasts `seconds` instead, whichever the clock: a replay
    // of recorded play gives each frame the length it had live.
    void setNextLength(float seconds) { nextLength_ = seconds; }

    // Opens the next frame in `time`: frame count, real and game time.
    void beginFrame(host::Time& time, float runnerFrameRate);
    static void setInFixedStep(host::Time& time, bool inside) { time.inFixedStep_ = inside; }

    static double steadySeconds();

private:
    Source now_;
    std::optional<double> lastStart_;
    std::optional<float> nextLength_;
};

} // namespace engine
