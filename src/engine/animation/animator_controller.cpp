/*
 * Checks an animator controller definition once, at construction, and resolves its names into
 * indices. Parameters come first, since states and transitions refer to them; then each layer's
 * states are checked, and last its transitions, which refer to those states. An error throws with
 * the asset's name, so a controller that exists has passed every check. The lookups afterwards
 * return -1 or false for an unknown name or layer.
 */
#include "host/animator_controller.h"

#include <stdexcept>

namespace host {

namespace {

bool isFlag(AnimatorParameterType t) {
    return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}

// Whether a condition mode makes sense for a parameter type.
bool modeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    // Equality is accepted for integers alone; a float can be compared just by Greater and Less.
    switch (mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
        return isFlag(type);
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
        return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
        return type == AnimatorParameterType::Int;
    }
    return false;
}

[[noreturn]] void fail(const std::string& asset, const std::string& what) {
    throw std::invalid_argument("animator controller \"" + asset + "\": " + what);
}

} // namespace

int skeletonBone(std::string_view name) {
    for (size_t i = 0; i < kSkeletonBones.size(); ++i)
        if (name == kSkeletonBones[i]) return static_cast<int>(i);
    return -1;
}

// The name is moved into the base before the body runs, so messages take it from name() and not
// from the emptied argument.
AnimatorController::AnimatorController(std::string name, AnimatorControllerDefinition definition)
    : Asset(std::move(name)), definition_(std::move(definition)) {
    auto fail = [this](const std::string& what) { host::fail(this->name(), what); };
    for (size_t i = 0; i < definition_.parameters.size(); ++i)
        if (!parameterIndex_.emplace(definition_.parameters[i].name, static_cast<int>(i)).second)
            fail("parameter \"" + definition_.parameters[i].name + "\" is defined twice");

    // An empty name is allowed and gives -1, meaning no parameter scales the motion. A name that
    // is given must exist and be a float.
    auto floatParameter = [&](const std::string& n) {
        if (n.empty()) return -1;
        const int p = parameterIndex(n);
        if (p < 0 || definition_.parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float)
            fail("\"" + n + "\" is not a float parameter");
        return p;
    };

    for (size_t l = 0; l < definition_.layers.size(); ++l) {
        const AnimatorLayer& layer = definition_.layers[l];
        Layer out;
        for (size_t s = 0; s < layer.states.size(); ++s) {
            const AnimatorState& st = layer.states[s];
            if (!out.names.insert(st.name).second) fail("state \"" + st.name + "\" is defined twice");
            // Written as a negated test so that NaN is refused along with zero and negative
            // lengths.
            if (!(st.length > 0)) fail("state \"" + st.name + "\" needs a positive length");
            // The two empty lists are the bones and their turns, filled side by side below: entry
            // i of each belongs to curve i of the state.
            StateMotion motion{floatParameter(st.rootMotion.velocityScale),
                               floatParameter(st.rootMotion.turnScale),
                               {},
                               floatParameter(st.poseScale),
                               {}};
            for (const AnimatorBoneCurve& curve : st.bones) {
                const int bone = skeletonBone(curve.bone);
                if (bone < 0) fail("state \"" + st.name + "\": no skeleton bone \"" + curve.bone + "\"");
                for (int other : motion.bones)
                    if (other == bone)
                        fail("state \"" + st.name + "\" keys bone \"" + curve.bone + "\" twice");
                // Equal times pass: 0, 0.5, 0.5, 1 is accepted, while 0.5 followed by 0.2 fails.
                for (size_t k = 1; k < curve.keys.size(); ++k)
                    if (curve.keys[k].time < curve.keys[k - 1].time)
                        fail("state \"" + st.name + "\": bone keys go in order of time");
                motion.bones.push_back(bone);
                std::vector<Quat>& turns = motion.turns.emplace_back();
                // Euler angles become quaternions here, once, with one turn per key in the same
                // order.
                for (const AnimatorBoneKey& k : curve.keys)
                    turns.push_back(Quat::euler(k.rotation));
            }
            // One entry per state, in state order, so a state index also finds its motion.
            out.motion.push_back(std::move(motion));
            if (!st.tag.empty()) out.tags.insert(st.tag);
        }
        // Matches the full name exactly; the short form that stateIndex() accepts is not valid
        // inside a definition. It calls host::fail directly because that one is declared noreturn,
        // which the local lambda is not, and this path has no index to return.
        auto state = [&](const std::string& n) {
            for (size_t s = 0; s < layer.states.size(); ++s)
                if (layer.states[s].name == n) return static_cast<int>(s);
            host::fail(this->name(), "layer \"" + layer.name + "\" has no state \"" + n + "\"");
        };
        // A named default must exist. Without a name the first state is used, and a layer with no
        // states keeps the initial value.
        if (!layer.defaultState.empty())
            out.defaultState = state(layer.defaultState);
        else if (!layer.states.empty())
            out.defaultState = 0;
        for (const AnimatorTransition& t : layer.transitions) {
            // A transition without a source state is stored with -1 as its source.
            Transition r{
                t.from.empty() ? -1 : state(t.from), state(t.to), {}, t.duration, t.exitTime, t.toSelf};
            // With neither, nothing would say when the transition is due.
            if (t.conditions.empty() && !t.exitTime)
                fail("a transition to \"" + t.to + "\" needs a condition or an exit time");
            for (const AnimatorCondition& c : t.conditions) {
                const int p = parameterIndex(c.parameter);
                if (p < 0) fail("no parameter \"" + c.parameter + "\"");
                if (!modeFits(c.mode, definition_.parameters[static_cast<size_t>(p)].type))
                    fail("parameter \"" + c.parameter + "\" cannot be tested that way");
                // Keeps the parameter's index, which is also its position in an animator's value
                // list.
                r.conditions.push_back({p, c.mode, c.threshold});
            }
            out.transitions.push_back(std::move(r));
        }
        resolved_.push_back(std::move(out));
    }
}

int AnimatorController::parameterIndex(std::string_view name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

// Full names are tried over all states before short ones. With "Base.Run" and "Run", asking for
// "Run" gives 1, although state 0 would match by its short form. The short form starts after the
// first dot, so "Base.Attack.Hit" answers to "Attack.Hit" but not to "Hit".
int AnimatorController::stateIndex(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(definition_.layers.size())) return -1;
    const auto& states = definition_.layers[static_cast<size_t>(layer)].states;
    for (size_t s = 0; s < states.size(); ++s)
        if (states[s].name == name) return static_cast<int>(s);
    for (size_t s = 0; s < states.size(); ++s) {
        const std::string& q = states[s].name;
        const size_t dot = q.find('.');
        if (dot != std::string::npos && std::string_view(q).substr(dot + 1) == name)
            return static_cast<int>(s);
    }
    return -1;
}

// Knows full names only: for a lone "Base.Run", stateIndex() finds "Run" while this returns false.
bool AnimatorController::hasStateName(int layer, std::string_view name) const {
    return layer >= 0 && layer < static_cast<int>(resolved_.size()) && resolved(layer).names.contains(name);
}

bool AnimatorController::hasTag(int layer, std::string_view tag) const {
    return layer >= 0 && layer < static_cast<int>(resolved_.size()) && resolved(layer).tags.contains(tag);
}

} // namespace host
