/*
 * Holds one animator's playback: parameter values, the state and time of each layer, and the IK
 * goals hooks set during a frame. The controller field is public and can change at any moment, so
 * the parameter and layer methods first pass through sync(), directly or by way of parameter() or
 * layerCount(), which rebuilds the playback when the controller differs from the bound one.
 * Lookups that fail return a neutral value and go to warnOnce(), which logs a given miss once per
 * controller and stays quiet about names an earlier controller had.
 */
#include "host/animation.h"
#include "host/game_object.h"
#include "host/log.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

size_t at(int i) { return static_cast<size_t>(i); }

const char* typeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "";
}

std::string quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.append(1, '"').append(s).append(1, '"');
    return out;
}

// What a warning says; also the key that keeps it to once.
std::string parameterMiss(AnimatorParameterType type, std::string_view name) {
    // The type is part of the key, so asking for one missing name as a float and as a bool gives
    // two warnings.
    return std::string("no ") + typeName(type) + " parameter " + quoted(name);
}
std::string stateMiss(std::string_view name) { return "no state " + quoted(name); }
std::string tagMiss(std::string_view tag) { return "no state tag " + quoted(tag); }

} // namespace

// A state that exists but is not the current one is a quiet false. The warning needs the animator
// to be alive and still using the controller this info was taken from; otherwise the name would be
// judged against the wrong asset. Names are compared in full here, whereas play() also accepts the
// part after the dot.
bool AnimatorStateInfo::isName(std::string_view n) const {
    if (name == n) return true;
    const Animator* a = animator.get();
    if (a && controller && a->controller == controller && !controller->hasStateName(layer, n))
        a->warnOnce(stateMiss(n));
    return false;
}

bool AnimatorStateInfo::isTag(std::string_view t) const {
    if (tag == t) return true;
    const Animator* a = animator.get();
    if (a && controller && a->controller == controller && !controller->hasTag(layer, t))
        a->warnOnce(tagMiss(t));
    return false;
}

// Copies just the four reflected settings. Values, layers and warnings start from their defaults,
// so the copy builds its own playback at its first sync() instead of continuing from the source's
// current state.
Animator::Animator(const Animator& o)
    : Component(o), controller(o.controller), speed(o.speed), applyRootMotion(o.applyRootMotion),
      cullingMode(o.cullingMode) {}

void Animator::reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("cullingMode", &Animator::cullingMode);
}

// Setting the controller that is already bound changes nothing: sync() returns early and playback
// goes on.
void Animator::setController(const AnimatorController* c) {
    controller = c;
    sync();
}

void Animator::sync() const {
    if (bound_ == controller) return;
    // Must run before bound_ is overwritten. It reads the old controller, which therefore has to
    // be alive still when the switch is noticed.
    if (bound_) learnNames(*bound_);
    bound_ = controller;
    values_.clear();
    layers_.clear();
    // Warnings start afresh for the new controller, while known_ keeps growing over all earlier
    // ones.
    warned_.clear();
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters())
        values_.push_back(p.defaultValue);
    for (size_t l = 0; l < controller->layers().size(); ++l) {
        LayerPlayback lp;
        lp.state = controller->resolved(static_cast<int>(l)).defaultState;
        lp.weight = clamp01(controller->layers()[l].weight);
        layers_.push_back(lp);
    }
}

// Returns an index valid for both parameters() and values_, or -1 after a warning. A name that
// exists with another type counts as missing, except that orTrigger lets a bool query read a
// trigger.
int Animator::parameter(std::string_view name, AnimatorParameterType type, bool orTrigger) const {
    sync();
    if (!controller) return -1;
    const int p = controller->parameterIndex(name);
    if (p >= 0) {
        const AnimatorParameterType actual = controller->parameters()[at(p)].type;
        if (actual == type || (orTrigger && actual == AnimatorParameterType::Trigger)) return p;
    }
    warnOnce(parameterMiss(type, name));
    return -1;
}

// Code written for a family of assets (the hero's four) probes, on the one
// installed, names that only the others have: those are not misspellings.
void Animator::learnNames(const AnimatorController& c) const {
    for (const AnimatorParameter& p : c.parameters()) {
        known_.insert(parameterMiss(p.type, p.name));
        // getBool() accepts triggers but reports a miss as a bool. A trigger "Jump" is therefore
        // stored under both keys, or getBool("Jump") on the next controller would warn.
        if (p.type == AnimatorParameterType::Trigger)
            known_.insert(parameterMiss(AnimatorParameterType::Bool, p.name));
    }
    for (const AnimatorLayer& l : c.layers())
        for (const AnimatorState& st : l.states) {
            known_.insert(stateMiss(st.name));
            if (!st.tag.empty()) known_.insert(tagMiss(st.tag));
        }
}

void Animator::warnOnce(std::string what) const {
    // A pending controller change must be handled first: it clears warned_ and adds to known_, and
    // both are consulted below.
    sync();
    if (known_.contains(what)) return;
    if (warned_.insert(what).second) logWarning("animator on " + gameObject().name() + ": " + what);
}

// The quiet way to probe: any type matches and a miss is not logged.
bool Animator::hasParameter(std::string_view name) const {
    return controller && controller->parameterIndex(name) >= 0;
}

float Animator::getFloat(std::string_view name) const {
    const int p = parameter(name, AnimatorParameterType::Float);
    return p < 0 ? 0.0f : values_[at(p)];
}

int Animator::getInteger(std::string_view name) const {
    const int p = parameter(name, AnimatorParameterType::Int);
    return p < 0 ? 0 : static_cast<int>(values_[at(p)]);
}

bool Animator::getBool(std::string_view name) const {
    const int p = parameter(name, AnimatorParameterType::Bool, true);
    return p >= 0 && values_[at(p)] != 0;
}

void Animator::setFloat(std::string_view name, float value) {
    const int p = parameter(name, AnimatorParameterType::Float);
    if (p >= 0) values_[at(p)] = value;
}

// Moves exponentially toward the value. From 0 toward 1 with dampTime 0.1, a step of 0.1 s gives 1
// - e^-1, about 0.63, and two steps of 0.05 s end at the same point, so the result does not depend
// on frame rate. A negative deltaTime counts as 0 and leaves the value alone.
void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    const int p = parameter(name, AnimatorParameterType::Float);
    if (p < 0) return;
    float& v = values_[at(p)];
    if (dampTime <= 0)
        v = value;
    else
        v += (value - v) * (1.0f - std::exp(-std::max(deltaTime, 0.0f) / dampTime));
}

// Integers share the float storage, which holds whole numbers exactly up to 16,777,216.
void Animator::setInteger(std::string_view name, int value) {
    const int p = parameter(name, AnimatorParameterType::Int);
    if (p >= 0) values_[at(p)] = static_cast<float>(value);
}

void Animator::setBool(std::string_view name, bool value) {
    const int p = parameter(name, AnimatorParameterType::Bool);
    if (p >= 0) values_[at(p)] = value ? 1.0f : 0.0f;
}

// Holds 1 until cleared, so setting a trigger twice before that counts once.
void Animator::setTrigger(std::string_view name) {
    const int p = parameter(name, AnimatorParameterType::Trigger);
    if (p >= 0) values_[at(p)] = 1;
}

void Animator::resetTrigger(std::string_view name) {
    const int p = parameter(name, AnimatorParameterType::Trigger);
    if (p >= 0) values_[at(p)] = 0;
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    sync();
    // A negative layer searches from layer 0 upward and the first one that has the state wins. A
    // layer past the end, say 5 of 2, gives first 5 and last 1, so the loop is skipped and the
    // warning follows. Without a controller last is -1, which also keeps the pointer below from
    // being used.
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? layerCount() - 1 : std::min(layer, layerCount() - 1);
    for (int l = first; l <= last; ++l) {
        const int s = controller->stateIndex(l, state);
        if (s < 0) continue;
        LayerPlayback& lp = layers_[at(l)];
        lp.state = s;
        lp.time = normalizedTime;
        // Drops a transition in progress; otherwise the layer would go on blending toward its old
        // target.
        lp.next = -1;
        return;
    }
    // The suffix makes this key differ from those learnNames() stores, so a failed play is logged
    // even for a name an earlier controller had.
    warnOnce(stateMiss(state) + " to play");
}

int Animator::layerCount() const {
    sync();
    return static_cast<int>(layers_.size());
}

float Animator::layerWeight(int layer) const {
    // layerCount() syncs, so it has to be evaluated before layers_ is indexed.
    return layer >= 0 && layer < layerCount() ? layers_[at(layer)].weight : 0.0f;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount()) layers_[at(layer)].weight = clamp01(weight);
}

AnimatorStateInfo Animator::info(int layer, int state, float time) const {
    // A negative state means there is none, as with nextState() outside a transition, and yields a
    // blank info.
    if (state < 0) return {};
    const AnimatorState& s = controller->layers()[at(layer)].states[at(state)];
    // The animator and controller go along so that isName() and isTag() can tell whether the info
    // still matches what is installed.
    return {s.name, s.tag, time, s.length, s.loop, this, controller, layer};
}

AnimatorStateInfo Animator::currentState(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return info(layer, layers_[at(layer)].state, layers_[at(layer)].time);
}

AnimatorStateInfo Animator::nextState(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return info(layer, layers_[at(layer)].next, layers_[at(layer)].nextTime);
}

bool Animator::inTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[at(layer)].next >= 0;
}

void Animator::setIKPosition(AvatarIKGoal goal, Vec3 position) {
    goals_[at(static_cast<int>(goal))].position = position;
}
Vec3 Animator::ikPosition(AvatarIKGoal goal) const { return goals_[at(static_cast<int>(goal))].position; }
void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[at(static_cast<int>(goal))].positionWeight = clamp01(weight);
}
float Animator::ikPositionWeight(AvatarIKGoal goal) const {
    return goals_[at(static_cast<int>(goal))].positionWeight;
}
void Animator::setIKRotation(AvatarIKGoal goal, Quat rotation) {
    // Normalised on entry, so a scaled quaternion from a hook is stored as a pure rotation.
    goals_[at(static_cast<int>(goal))].rotation = rotation.normalized();
}
Quat Animator::ikRotation(AvatarIKGoal goal) const { return goals_[at(static_cast<int>(goal))].rotation; }
void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[at(static_cast<int>(goal))].rotationWeight = clamp01(weight);
}
float Animator::ikRotationWeight(AvatarIKGoal goal) const {
    return goals_[at(static_cast<int>(goal))].rotationWeight;
}

void Animator::setLookAtWeight(float weight, float body, float head, float eyes, float clampWeight) {
    lookAtWeights_ = {clamp01(weight), clamp01(body), clamp01(head), clamp01(eyes), clamp01(clampWeight)};
}

// Resets weights along with goals, so a hook has to set its IK again on every frame. Both body
// positions start at the object's current place, which is why root motion has to be applied
// earlier.
void Animator::clearIK() {
    goals_ = {};
    lookAtWeights_ = {};
    lookAtPosition_ = {};
    bodyPosition_ = gameObject().transform().position();
    bodyRest_ = bodyPosition_;
}

} // namespace host

TRIFORM_COMPONENT_NAMED(host::Animator, Animator)
