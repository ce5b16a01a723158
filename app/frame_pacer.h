#pragma once
// Live frames at the target frame rate: each frame waits for its slot, and
// the slots are counted from a start time, so waking a little late never
// adds up to drift over minutes. A frame that overruns its slot by more
// than a frame starts the count again from now, instead of rushing to catch
// up; so does a change of rate.
#include <functional>

namespace app {

class FramePacer {
public:
    // Seconds on a monotonic clock, and a wait until such a time.
    using Now = std::function<double()>;
    using SleepUntil = std::function<void(double)>;

    FramePacer(); // the steady clock
    FramePacer(Now now, SleepUntil sleepUntil);

    // Waits for the next frame's slot at `fps` frames a second.
    void wait(double fps);

    // The rate live play keeps: the game's target, else 60.
    static double rateFor(int targetFrameRate) { return targetFrameRate > 0 ? targetFrameRate : 60; }

private:
    Now now_;
    SleepUntil sleepUntil_;
    double anchor_ = 0;
    double fps_ = 0;
    long slot_ = 0; // slots since the anchor
};

} // namespace app
