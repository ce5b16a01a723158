/*
 * Works out the colour that the first layer drives at its current time, mixing in the incoming
 * state during a transition. An empty result means no keys apply, which a caller can tell apart
 * from black.
 */
#include "host/animation.h"

#include <cmath>

namespace host {

namespace {

Color mix(Color a, Color b, float t) {
    return {lerpUnclamped(a.r, b.r, t), lerpUnclamped(a.g, b.g, t), lerpUnclamped(a.b, b.b, t),
            lerpUnclamped(a.a, b.a, t)};
}

// A looping state starts its keys again every loop; another holds its end.
std::optional<Color> sample(const AnimatorState& s, float time) {
    const std::vector<AnimatorColorKey>& keys = s.color;
    if (keys.empty()) return std::nullopt;
    const float t = s.loop ? time - std::floor(time) : clamp01(time);
    if (t <= keys.front().time) return keys.front().color;
    // Needs keys in order of time. With two keys at 0.5, a time of 0.5 takes the first and later
    // times start from the second, giving a hard cut.
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimatorColorKey &a = keys[i - 1], &b = keys[i];
        if (t > b.time) continue;
        const float span = b.time - a.time;
        return span > 0 ? mix(a.color, b.color, (t - a.time) / span) : b.color;
    }
    return keys.back().color;
}

} // namespace

std::optional<Color> Animator::color() const {
    sync();
    if (layers_.empty() || layers_[0].state < 0) return std::nullopt;
    const LayerPlayback& lp = layers_[0];
    const auto& states = controller->layers()[0].states;
    const std::optional<Color> current = sample(states[static_cast<size_t>(lp.state)], lp.time);
    if (lp.next < 0) return current;
    const std::optional<Color> next = sample(states[static_cast<size_t>(lp.next)], lp.nextTime);
    // If only one of the two states has keys, its colour holds at full strength for the whole
    // transition.
    if (!current || !next) return current ? current : next;
    // The duration is above zero here, since startTransition() sets `next` only in that case.
    return mix(*current, *next, clamp01(lp.elapsed / lp.duration));
}

} // namespace host
