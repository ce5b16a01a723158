#pragma once
// The hero's four animator controllers, built in code: every parameter, state
// name and tag the hero uses, with root motion at walking-pace speeds. Root
// motion speeds below are what the animator delivers at the hero's playback
// speed (1.2), before the hero's own factor.
#include "host/animator_controller.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace hero_test {

// Clip lengths given to state() are not corrected for this factor, while root motion speeds are. A
// length of 0.6 therefore plays in 0.6 / 1.2 = 0.5 s, which is the time the tests count with.
inline constexpr float kPlayback = 1.2f;
inline constexpr float kMoveSpeed = 2.5f;
inline constexpr float kWalkSpeed = 1.0f;
inline constexpr float kSneakSpeed = 0.8f;
inline constexpr float kSprintSpeed = 4.5f;

using host::AnimatorConditionMode;
using host::AnimatorParameterType;

inline host::AnimatorCondition on(std::string p) { return {std::move(p), AnimatorConditionMode::If, 0}; }
inline host::AnimatorCondition off(std::string p) { return {std::move(p), AnimatorConditionMode::IfNot, 0}; }
inline host::AnimatorCondition equals(std::string p, float v) {
    return {std::move(p), AnimatorConditionMode::Equals, v};
}

// Collects one layer through chained calls: each method appends to the layer and returns the
// builder itself. Names are not checked against the states already added, so a misspelt one goes
// unnoticed here.
struct LayerBuilder {
    host::AnimatorLayer layer;

    LayerBuilder& state(std::string name, std::string tag, float length, bool loop, host::Vec3 velocity = {},
                        std::string scale = {}) {
        host::AnimatorState s;
        s.name = std::move(name);
        s.tag = std::move(tag);
        s.length = length;
        s.loop = loop;
        // Divided by the playback speed so that playing at 1.2 brings it back: 2.5 is stored as
        // about 2.08 and delivered as 2.5.
        s.rootMotion.velocity = velocity * (1.0f / kPlayback);
        // Names a float parameter, not a number. The locomotion states pass AxisY, which ties
        // their speed to the forward input; evades pass nothing and keep a fixed speed.
        s.rootMotion.velocityScale = std::move(scale);
        layer.states.push_back(std::move(s));
        return *this;
    }
    // Sets no exit time, so the conditions alone decide when the transition is taken. The duration
    // is the blend time, 0.1 unless given.
    LayerBuilder& go(std::string from, std::string to, std::vector<host::AnimatorCondition> conditions,
                     float duration = 0.1f) {
        host::AnimatorTransition t;
        t.from = std::move(from);
        t.to = std::move(to);
        t.conditions = std::move(conditions);
        t.duration = duration;
        layer.transitions.push_back(std::move(t));
        return *this;
    }
    // At the end of `from`'s play-through (or at `exit` of it), when the conditions hold then.
    LayerBuilder& after(std::string from, std::string to, float exit = 1,
                        std::vector<host::AnimatorCondition> conditions = {}, float duration = 0.1f) {
        go(std::move(from), std::move(to), std::move(conditions), duration);
        // Amends the transition that go() has just appended, so nothing may be added between the
        // two lines. The value is a fraction of the play-through: 0.9 of a 0.5 s blow is 0.45 s.
        layer.transitions.back().exitTime = exit;
        return *this;
    }
};

inline std::vector<host::AnimatorParameter> params(std::initializer_list<const char*> floats,
                                                   std::initializer_list<const char*> ints,
                                                   std::initializer_list<const char*> bools) {
    // Floats come first, then ints, then bools, and each starts at 0. A parameter that needs
    // another default has to be changed afterwards, as baseController() does for CanLand.
    std::vector<host::AnimatorParameter> out;
    for (const char* n : floats)
        out.push_back({n, AnimatorParameterType::Float, 0});
    for (const char* n : ints)
        out.push_back({n, AnimatorParameterType::Int, 0});
    for (const char* n : bools)
        out.push_back({n, AnimatorParameterType::Bool, 0});
    return out;
}

inline host::AnimatorLayer ikLayer(std::string name) {
    LayerBuilder l;
    l.layer.name = std::move(name);
    l.layer.ik = true;
    // The state's name is built from the layer's, so the name must be set before this line: "Feet"
    // gives "Feet.Idle". With a single looping state and no transitions, the layer exists for its
    // ik flag.
    l.state(l.layer.name + ".Idle", "", 1, true);
    return l.layer;
}

// Ground, combat and ragdoll.
host::AnimatorControllerDefinition baseController();
host::AnimatorControllerDefinition climbController();
host::AnimatorControllerDefinition swimController();
host::AnimatorControllerDefinition flyController();

} // namespace hero_test
