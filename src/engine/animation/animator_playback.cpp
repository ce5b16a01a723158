#include "host/animation.h"
#include "host/game_object.h"

#include <cmath>

namespace host {

namespace {

size_t at(int i) { return static_cast<size_t>(i); }

// Whether normalized time crossed `exit` in (before, after]; below 1 on a
// looping state the exit point recurs in every loop.
bool crossed(float before, float after, float exit, bool loop) {
    if (loop && exit < 1) {
        const float point = std::floor(before) + exit;
        return (before < point && after >= point) || after >= point + 1;
    }
    return before < exit && after >= exit;
}

} // namespace

bool Animator::conditionsHold(const AnimatorController::Transition& t) const {
    for (const AnimatorController::Condition& c : t.conditions) {
        const float v = values_[at(c.parameter)];
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = v != 0;
            break;
        case AnimatorConditionMode::IfNot:
            ok = v == 0;
            break;
        case AnimatorConditionMode::Greater:
            ok = v > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = v < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = v == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            ok = v != c.threshold;
            break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::startTransition(int layer, const AnimatorController::Transition& t) {
    // A transition consumes the triggers it tested.
    for (const AnimatorController::Condition& c : t.conditions)
        if (controller->parameters()[at(c.parameter)].type == AnimatorParameterType::Trigger)
            values_[at(c.parameter)] = 0;
    LayerPlayback& lp = layers_[at(layer)];
    if (t.duration <= 0) {
        lp.state = t.to;
        lp.time = 0;
        lp.next = -1;
        return;
    }
    lp.next = t.to;
    lp.nextTime = 0;
    lp.elapsed = 0;
    lp.duration = t.duration;
}

void Animator::advanceLayer(int layer, float dt) {
    LayerPlayback& lp = layers_[at(layer)];
    if (lp.state < 0) return;
    const auto& states = controller->layers()[at(layer)].states;
    auto step = [&](int state) { return dt * states[at(state)].speed / states[at(state)].length; };

    const float before = lp.time;
    lp.time += step(lp.state);
    collectEvents(states[at(lp.state)], before, lp.time);
    if (lp.next >= 0) {
        // Transitions run to their end; they are not interrupted.
        const float nextBefore = lp.nextTime;
        lp.nextTime += step(lp.next);
        collectEvents(states[at(lp.next)], nextBefore, lp.nextTime);
        lp.elapsed += dt;
        if (lp.elapsed >= lp.duration) {
            lp.state = lp.next;
            lp.time = lp.nextTime;
            lp.next = -1;
        }
        return;
    }
    const AnimatorState& current = states[at(lp.state)];
    // Transitions from any state are tried first, then the current state's, each in definition order.
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorController::Transition& t : controller->resolved(layer).transitions) {
            if ((pass == 0) != (t.from < 0)) continue;
            if (t.from >= 0 && t.from != lp.state) continue;
            if (t.from < 0 && t.to == lp.state && !t.toSelf) continue;
            if (t.exitTime && !crossed(before, lp.time, *t.exitTime, current.loop)) continue;
            if (!conditionsHold(t)) continue;
            startTransition(layer, t);
            return;
        }
}

void Animator::collectEvents(const AnimatorState& state, float before, float after) {
    for (const AnimatorEvent& e : state.events) {
        // A state entered at time 0 reaches an event at 0 on its first update.
        const bool fromStart = e.time == 0 && before == 0 && after > 0;
        if (fromStart || crossed(before, after, e.time, state.loop)) firedEvents_.push_back(&e);
    }
}

void Animator::computeRootMotion(float dt) {
    deltaPosition_ = {};
    deltaRotation_ = Quat::identity();
    if (layers_.empty() || layers_[0].state < 0) return;
    const LayerPlayback& lp = layers_[0];
    // Velocity and turn rate of a state in this update, scaled by its parameters and its speed; a
    // state that has played to its end stands still.
    auto motion = [&](int state, float time, Vec3& velocity, float& turn) {
        const AnimatorState& s = controller->layers()[0].states[at(state)];
        if (!s.loop && time >= 1) return;
        const AnimatorController::StateMotion& m = controller->resolved(0).motion[at(state)];
        velocity =
            s.rootMotion.velocity * (s.speed * (m.velocityScale >= 0 ? values_[at(m.velocityScale)] : 1.0f));
        turn = s.rootMotion.turnRate * s.speed * (m.turnScale >= 0 ? values_[at(m.turnScale)] : 1.0f);
    };
    Vec3 velocity;
    float turn = 0;
    motion(lp.state, lp.time, velocity, turn);
    if (lp.next >= 0) {
        Vec3 nextVelocity;
        float nextTurn = 0;
        motion(lp.next, lp.nextTime, nextVelocity, nextTurn);
        const float w = clamp01(lp.elapsed / lp.duration);
        velocity = lerp(velocity, nextVelocity, w);
        turn = lerpUnclamped(turn, nextTurn, w);
    }
    deltaPosition_ = gameObject().transform().rotation() * (velocity * dt);
    deltaRotation_ = Quat::angleAxis(turn * dt, Vec3::up());
}

void Animator::advance(float dt) {
    sync();
    firedEvents_.clear();
    const float scaled = dt * speed;
    // Root motion covers the update from the pose at its start.
    computeRootMotion(scaled);
    for (int l = 0; l < layerCount(); ++l)
        advanceLayer(l, scaled);
}

} // namespace host
