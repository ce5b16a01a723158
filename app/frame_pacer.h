#pragma once
// Live frames at the target frame rate: each frame waits for its slot, and
// the slots are counted from a start time, so waking a little late never
// adds up to drift over minutes. A frame that overruns its slot by more
// than a frame starts the count again from now, instead of rushing to catch
// up; so does a change of rate. A browser calls back on each of the
// display's frames instead of sleeping: `ready` says whether the slot has come.
#include <functional>
#include <optional>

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
    // Whether the next slot has come, taking it when it has; never waits. A
    // slot counts as come a quarter of a frame early, so display frames that
    // arrive a little before it at the same rate are not skipped.
    bool ready(double fps);

    // The rate live play keeps: the game's target, else 60.
    static double rateFor(int targetFrameRate) { return targetFrameRate > 0 ? targetFrameRate : 60; }

private:
    // Counts the slot a frame starting at `now` takes; its due time, or none when the count starts again.
    std::optional<double> take(double fps, double now);

    Now now_;
    SleepUntil sleepUntil_;
    double anchor_ = 0;
    double fps_ = 0;
    long slot_ = 0; // slots since the anchor
};

} // namespace app
