#pragma once
// Where a window's frames spend their time: game logic (the engine's frame
// and the script), the 3D pass, the UI passes and presenting the frame.
#include <chrono>
#include <ostream>

namespace window {

class FrameStats {
public:
    enum Part { Logic, Drawing, Ui, Present, kParts };

    // Charges the time since the last mark to `part`.
    void mark(Part part);
    void frameDone() { ++frames_; }
    void print(std::ostream& out, int width, int height) const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point started_ = Clock::now();
    Clock::time_point last_ = started_;
    double seconds_[kParts] = {};
    long frames_ = 0;
};

} // namespace window
