#pragma once
// Frame time, fixed step, game time, real time, time scale, target frame rate.
// Kept by the frame loop; the game reads it and may set the scale, the fixed
// step and the target frame rate.
namespace engine {
class FrameClock;
}

namespace host {

class Time {
public:
    // Seconds of game time this frame (the fixed step inside fixed-step hooks).
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double realTime() const { return realTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0 ? s : fixedDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    int frameCount() const { return frameCount_; }
    // 0 or less: no target; headless frames then last 1 / the runner's rate.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool inFixedStep() const { return inFixedStep_; }

    static constexpr float kMaxFrameGameTime = 1.0f / 3.0f;

private:
    friend class engine::FrameClock;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1;
    int frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;
};

} // namespace host
