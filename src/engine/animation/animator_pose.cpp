/*
 * Works out how far each skeleton bone is turned from its rest pose at the current playback time.
 * For each layer with a current state it samples that state's bone curves, cross-fades them with
 * the next state's during a transition, and lays the result over the earlier layers by the layer's
 * weight. Nothing is written to a transform here; writeSkeleton applies the returned rotations on
 * top of the rest rotations.
 */
#include "host/animation.h"

#include <cmath>

namespace host {

namespace {

Quat between(Quat a, float aTime, Quat b, float bTime, float t) {
    const float span = bTime - aTime;
    return span > 0 ? slerp(a, b, (t - aTime) / span) : b;
}

// `turns` are the curve's keys as rotations.
Quat sample(const AnimatorBoneCurve& curve, const std::vector<Quat>& turns, bool loop, float time) {
    const std::vector<AnimatorBoneKey>& keys = curve.keys;
    if (keys.empty()) return Quat::identity();
    // Subtracting the floor wraps a loop into [0, 1), also for negative time: -0.25 becomes 0.75.
    // Without a loop the time stays at the end it passed.
    const float t = loop ? time - std::floor(time) : clamp01(time);
    const float first = keys.front().time, last = keys.back().time;
    // A loop blends across the seam: with keys at 0.25 and 0.75 and t = 0.1, the last key counts
    // as -0.25 and the blend is 0.35 / 0.5 = 0.7.
    if (t < first) return loop ? between(turns.back(), last - 1, turns.front(), first, t) : turns.front();
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) return between(turns[i - 1], keys[i - 1].time, turns[i], keys[i].time, t);
    return loop ? between(turns.back(), last, turns.front(), first + 1, t) : turns.back();
}

struct Pose {
    std::array<Quat, Animator::kBoneCount> turn;
    std::array<bool, Animator::kBoneCount> keyed{};
    Pose() { turn.fill(Quat::identity()); }
};

Pose statePose(const AnimatorController& c, const std::vector<float>& values, int layer, int state,
               float time) {
    Pose out;
    const AnimatorState& s = c.layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    const AnimatorController::StateMotion& m = c.resolved(layer).motion[static_cast<size_t>(state)];
    // Only the size of the parameter counts: -0.5 gives half the turn, just as 0.5 does, and 3
    // gives the full turn.
    const float scale = m.poseScale < 0 ? 1 : clamp01(std::abs(values[static_cast<size_t>(m.poseScale)]));
    for (size_t i = 0; i < s.bones.size(); ++i) {
        const auto b = static_cast<size_t>(m.bones[i]);
        out.turn[b] = slerp(Quat::identity(), sample(s.bones[i], m.turns[i], s.loop, time), scale);
        out.keyed[b] = true;
    }
    return out;
}

} // namespace

std::array<Quat, Animator::kBoneCount> Animator::bonePose() const {
    sync();
    Pose out;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerPlayback& lp = layers_[l];
        if (lp.state < 0) continue;
        const int layer = static_cast<int>(l);
        Pose pose = statePose(*controller, values_, layer, lp.state, lp.time);
        if (lp.next >= 0) {
            // A bone only one of the two states keys fades from or to its rest pose.
            const Pose next = statePose(*controller, values_, layer, lp.next, lp.nextTime);
            const float w = clamp01(lp.elapsed / lp.duration);
            for (size_t b = 0; b < pose.turn.size(); ++b) {
                pose.turn[b] = slerp(pose.turn[b], next.turn[b], w);
                pose.keyed[b] = pose.keyed[b] || next.keyed[b];
            }
        }
        // Bones this layer does not key keep what earlier layers gave them.
        for (size_t b = 0; b < pose.turn.size(); ++b)
            if (pose.keyed[b]) out.turn[b] = slerp(out.turn[b], pose.turn[b], lp.weight);
    }
    return out.turn;
}

} // namespace host
