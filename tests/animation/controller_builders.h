/*
 * Fills the host's controller structs from a few positional arguments, so that tests can nest
 * states and transitions in a layer and hand the result to an AnimatorController. The builders
 * check nothing: a definition that does not hold together is refused by that class's constructor.
 */
#pragma once
// Terse builders for controller definitions in tests.
#include "host/animator_controller.h"

#include <string>
#include <utility>
#include <vector>

namespace anim_test {

using host::AnimatorConditionMode;
using host::AnimatorParameterType;

// One float carries the default of each type; a bool that starts true is 1.
inline host::AnimatorParameter param(std::string name, AnimatorParameterType type, float value = 0) {
    return {std::move(name), type, value};
}

inline host::AnimatorState state(std::string name, float length = 1, bool loop = true, std::string tag = {}) {
    host::AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    s.tag = std::move(tag);
    return s;
}

// An empty from stands for any state of the layer.
inline host::AnimatorTransition transition(std::string from, std::string to,
                                           std::vector<host::AnimatorCondition> conditions = {}) {
    host::AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    return t;
}

inline host::AnimatorLayer layer(std::vector<host::AnimatorState> states,
                                 std::vector<host::AnimatorTransition> transitions = {}, bool ik = false) {
    host::AnimatorLayer l;
    l.states = std::move(states);
    l.transitions = std::move(transitions);
    l.ik = ik;
    return l;
}

} // namespace anim_test
