#pragma once
// The clip animation component: plays one of its named clips at a time,
// looping, until another is played or it stops.
#include "host/component.h"
#include "host/reflect.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AnimationSystem;
}

namespace host {

class ClipAnimation : public Component {
public:
    std::vector<std::string> clips;
    std::string clip; // played when the component wakes, if `playAutomatically`
    bool playAutomatically = true;

    static void reflect(TypeBuilder<ClipAnimation>& t);
    void awake() override;

    // Starts over when `name` is already playing; false, and a warning, for a
    // clip the component does not hold.
    bool play(std::string_view name);
    void stop();
    bool isPlaying() const { return !playing_.empty(); }
    bool isPlaying(std::string_view name) const { return playing_ == name; }
    const std::string& playing() const { return playing_; }
    // Seconds since the clip started, counted only while the component is enabled.
    float time() const { return time_; }

private:
    friend class engine::AnimationSystem;
    void advance(float dt) { time_ += dt; }

    std::string playing_;
    float time_ = 0;
};

} // namespace host
