#pragma once
// Where a window's frames spend their time: game logic (the engine's frame
// and the script), the 3D pass, the UI passes, presenting the frame and
// waiting for the next frame's slot.
#include <chrono>
#include <ostream>
#include <vector>

namespace window {

class FrameStats {
public:
    enum Part { Logic, Drawing, Ui, Present, Waiting, kParts };

    // Charges the time since the last mark to `part`.
    void mark(Part part);
    void frameDone();
    void print(std::ostream& out, int width, int height) const;

private:
    // Of the frame lengths, q from 0 to 1.
    double quantile(double q) const;

    using Clock = std::chrono::steady_clock;
    Clock::time_point started_ = Clock::now();
    Clock::time_point last_ = started_;
    double seconds_[kParts] = {};
    long frames_ = 0;
    Clock::time_point lastDone_ = started_;
    std::vector<double> lengths_; // seconds between frame ends, for the spread
};

} // namespace window
