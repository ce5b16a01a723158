// Controllers are defined inline in assets.json, one object per entry of
// "animatorControllers", so an asset and its name live in one place:
//
//   {"name": "hero",
//    "parameters": [{"name": "Forward", "type": "float", "default": 0}],   // float, int, bool, trigger
//    "layers": [{"name": "Base", "weight": 1, "ik": false, "default": "Grounded",
//                "states": [{"name": "Grounded", "tag": "Move", "length": 1, "loop": true, "speed": 1,
//                            "rootMotion": {"velocity": [0, 0, 1], "velocityScale": "Forward",
//                                           "turnRate": 0, "turnScale": ""},
//                            "events": [{"time": 0.5, "function": "StartFire", "argument": 1}],
//                            "color": [{"time": 0, "value": [0, 0, 0, 0]}, {"time": 1, "value": [0, 0, 0,
//                            1]}],
//                            "poses": [{"time": 0, "bones": {"thigh_l": [-30, 0, 0]}},
//                                      {"time": 0.5, "bones": {"thigh_l": [30, 0, 0]}}],
//                            "poseScale": "Forward"}],
//                "transitions": [{"from": "Grounded", "to": "Air", "duration": 0.1, "exitTime": 0.9,
//                                 "toSelf": false,
//                                 "conditions": [{"parameter": "Forward", "mode": "greater", "threshold":
//                                 0.5}]}]}]}
//
// Every name an asset uses (condition parameters, root-motion scales, the
// states of transitions and the default) must exist in it, or the load is
// refused at the name's file:line:column; names that game code passes at run
// time are the animator's to report.
//
// "from" left out means from any state; condition modes are if, ifNot (flags),
// greater, less (numbers), equals, notEqual (ints). An event calls its
// operation by name, at a normalized time of its state, on the components of
// the animator's object that offer it. Colour keys drive the colour of the
// image on the animator's object while the state plays. Poses turn skeleton
// bones (by name, see host/animation.h) from their rest poses, in local Euler
// degrees, at normalized times of the state; a bone turns between the poses
// that name it, and "poseScale" names a float parameter whose size scales
// the turns. A bare name is a controller with no layers, for objects whose
// animation is not authored yet.
#include "engine/animation/controller_loader.h"

#include "engine/content/content_reader.h"
#include "host/animator_controller.h"
#include "host/reflect.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

using json::Kind;

namespace {

// Reads one controller entry into a definition, checking names as it goes. Each name is looked up
// in what has already been read, so the reading order is fixed here and not by the order of keys
// in the file: parameters before layers, and within a layer states before the default and the
// transitions. An error goes through fail with the JSON value it concerns.
class Loader {
public:
    explicit Loader(const std::string& file) : reader_(file) {}

    host::AnimatorControllerDefinition read(const json::Value& entry) {
        keys(entry, {"name", "parameters", "layers"}, "an animator controller");
        host::AnimatorControllerDefinition def;
        // The definition is passed while it is still being filled, so each parameter is checked
        // against the ones before it.
        if (const json::Value* ps = get(entry, "parameters", Kind::Array))
            for (const json::Value& p : ps->items())
                def.parameters.push_back(parameter(p, def));
        // Layers come after all parameters because their states and conditions look parameters up
        // by name.
        if (const json::Value* ls = get(entry, "layers", Kind::Array))
            for (const json::Value& l : ls->items())
                def.layers.push_back(layer(l, def));
        return def;
    }

    // Does not return, so callers can use a looked-up pointer right after the check that calls it.
    // It is public for addAnimatorController, which reports errors found outside this class.
    [[noreturn]] void fail(const json::Value& at, const std::string& what) const { reader_.fail(at, what); }

private:
    ContentReader reader_;

    void keys(const json::Value& o, std::initializer_list<std::string_view> allowed,
              const std::string& what) const {
        reader_.onlyKeys(o, allowed, what);
    }
    // Gives null for a key that is left out, which callers take to mean the default.
    const json::Value* get(const json::Value& o, std::string_view key, Kind kind) const {
        return reader_.optional(o, key, kind);
    }
    const json::Value& need(const json::Value& o, std::string_view key, Kind kind) const {
        return reader_.required(o, key, kind);
    }
    // The fallback applies only when the key is absent; a value that is present goes to the reader
    // to be checked.
    float number(const json::Value& o, std::string_view key, float fallback) const {
        const json::Value* v = o.find(key);
        return v ? reader_.number(*v, json::quote(key)) : fallback;
    }
    // A missing key and an empty string give the same result, so callers cannot tell them apart.
    std::string text(const json::Value& o, std::string_view key) const {
        const json::Value* v = get(o, key, Kind::String);
        return v ? std::string(v->string()) : std::string();
    }
    bool flag(const json::Value& o, std::string_view key) const {
        const json::Value* v = get(o, key, Kind::Bool);
        return v && v->boolean;
    }

    // The pointer refers into def.parameters and would dangle once that vector grows. Callers use
    // it before anything more is added.
    static const host::AnimatorParameter* findParameter(const host::AnimatorControllerDefinition& def,
                                                        const std::string& name) {
        for (const host::AnimatorParameter& p : def.parameters)
            if (p.name == name) return &p;
        return nullptr;
    }

    host::AnimatorParameter parameter(const json::Value& p,
                                      const host::AnimatorControllerDefinition& def) const {
        using T = host::AnimatorParameterType;
        keys(p, {"name", "type", "default"}, "a parameter");
        host::AnimatorParameter out;
        const json::Value& name = need(p, "name", Kind::String);
        out.name = name.string();
        // The definition does not hold this parameter yet, so a match is an earlier one and the
        // error points at the second use of the name.
        if (findParameter(def, out.name))
            fail(name, "parameter " + json::quote(out.name) + " is defined twice");
        const json::Value& type = need(p, "type", Kind::String);
        if (type.string() == "float")
            out.type = T::Float;
        else if (type.string() == "int")
            out.type = T::Int;
        else if (type.string() == "bool")
            out.type = T::Bool;
        else if (type.string() == "trigger")
            out.type = T::Trigger;
        else
            fail(type,
                 "unknown parameter type " + json::quote(type.string()) + " (float, int, bool or trigger)");
        // Values of every type are stored as a float. A flag or trigger becomes 1 or 0, which fits
        // conditionsHold, where If tests for nonzero and IfNot for zero. An int parameter refuses
        // a default such as 0.5.
        if (const json::Value* d = p.find("default")) {
            if (out.type == T::Float && d->isNumber())
                out.defaultValue = reader_.number(*d, "the default of " + json::quote(out.name));
            else if (out.type == T::Int && d->isInteger())
                out.defaultValue = static_cast<float>(d->number);
            else if (out.type != T::Float && out.type != T::Int && d->isBool())
                out.defaultValue = d->boolean ? 1 : 0;
            else
                fail(*d, "the default of " + json::quote(out.name) + " does not fit its type");
        }
        return out;
    }

    // Reads the name of a parameter that scales something. The result is empty when the key is
    // absent or its text is empty, so "turnScale": "" is the same as leaving it out. A name that
    // is given must belong to a float parameter.
    std::string floatParameter(const json::Value& o, std::string_view key,
                               const host::AnimatorControllerDefinition& def) const {
        const json::Value* v = get(o, key, Kind::String);
        if (!v || v->string().empty()) return {};
        const host::AnimatorParameter* p = findParameter(def, std::string(v->string()));
        if (!p) fail(*v, "no parameter " + json::quote(v->string()));
        if (p->type != host::AnimatorParameterType::Float)
            fail(*v, json::quote(v->string()) + " is not a float parameter");
        return std::string(v->string());
    }

    host::AnimatorState state(const json::Value& s, const host::AnimatorLayer& layer,
                              const host::AnimatorControllerDefinition& def) const {
        keys(
            s,
            {"name", "tag", "length", "loop", "speed", "rootMotion", "events", "color", "poses", "poseScale"},
            "a state");
        host::AnimatorState out;
        const json::Value& name = need(s, "name", Kind::String);
        out.name = name.string();
        // The layer holds only the states read before this one, so a duplicate is reported at its
        // later definition.
        for (const host::AnimatorState& other : layer.states)
            if (other.name == out.name) fail(name, "state " + json::quote(out.name) + " is defined twice");
        out.tag = text(s, "tag");
        out.length = number(s, "length", 1);
        // advanceLayer divides by the length, so zero must not get through. The negated test would
        // also refuse a NaN. The default of 1 passes, so the key is known to exist when find is
        // dereferenced.
        if (!(out.length > 0)) fail(*s.find("length"), "a state length must be positive");
        out.loop = flag(s, "loop");
        out.speed = number(s, "speed", 1);
        if (const json::Value* rm = get(s, "rootMotion", Kind::Object)) {
            keys(*rm, {"velocity", "velocityScale", "turnRate", "turnScale"}, "\"rootMotion\"");
            if (const json::Value* v = get(*rm, "velocity", Kind::Array)) {
                if (v->items().size() != 3) fail(*v, "a velocity is three numbers");
                out.rootMotion.velocity = {reader_.number(v->items()[0], "a velocity"),
                                           reader_.number(v->items()[1], "a velocity"),
                                           reader_.number(v->items()[2], "a velocity")};
            }
            out.rootMotion.velocityScale = floatParameter(*rm, "velocityScale", def);
            out.rootMotion.turnRate = number(*rm, "turnRate", 0);
            out.rootMotion.turnScale = floatParameter(*rm, "turnScale", def);
        }
        if (const json::Value* es = get(s, "events", Kind::Array))
            for (const json::Value& e : es->items())
                out.events.push_back(event(e));
        // The keys read so far go along with each new one, so that colorKey can check their order.
        if (const json::Value* cs = get(s, "color", Kind::Array))
            for (const json::Value& c : cs->items())
                out.color.push_back(colorKey(c, out.color));
        out.poseScale = floatParameter(s, "poseScale", def);
        if (const json::Value* ps = get(s, "poses", Kind::Array)) {
            // Shared by all poses of the state: pose checks its time against this value and then
            // raises it. Starting at 0 lets the first pose have any time in range.
            float before = 0;
            for (const json::Value& p : ps->items())
                pose(p, before, out.bones);
        }
        return out;
    }

    // Adds the keys of one pose to the state's curves, one curve a bone.
    void pose(const json::Value& p, float& before, std::vector<host::AnimatorBoneCurve>& curves) const {
        // The file groups rotations by time, while the curves group them by bone. Poses at 0 and
        // 0.5 that both name thigh_l give one curve with two keys; a bone named only in the first
        // gets a curve with one key.
        keys(p, {"time", "bones"}, "a pose");
        const json::Value& time = need(p, "time", Kind::Number);
        const float t = reader_.number(time, "a pose time");
        if (!(t >= 0 && t <= 1)) fail(time, "a pose time is a normalized time from 0 to 1");
        // Equal times are accepted, so two poses at 0.5 may turn different bones; the same bone
        // twice is refused further down.
        if (t < before) fail(time, "poses go in order of time");
        before = t;
        const json::Value& bones = need(p, "bones", Kind::Object);
        for (const json::Member& member : bones.members()) {
            const std::string_view name = member.first;
            const json::Value& rotation = member.second;
            // Checked here so that a misspelled bone is reported with its place and the list of
            // valid names.
            if (host::skeletonBone(name) < 0)
                fail(rotation, "no skeleton bone " + json::quote(name) + " (" + boneList() + ")");
            if (!rotation.isArray() || rotation.items().size() != 3)
                fail(rotation, "a bone rotation is three numbers (Euler degrees about x, y and z)");
            const host::AnimatorBoneKey key{t,
                                            {reader_.number(rotation.items()[0], "a bone rotation"),
                                             reader_.number(rotation.items()[1], "a bone rotation"),
                                             reader_.number(rotation.items()[2], "a bone rotation")}};
            // A bone's curve is created when the bone is first named, so curves stand in order of
            // first appearance. Taking the iterator from insert is necessary, since growing the
            // vector invalidates the old one.
            auto curve = std::find_if(curves.begin(), curves.end(),
                                      [&](const host::AnimatorBoneCurve& c) { return c.bone == name; });
            if (curve == curves.end()) curve = curves.insert(curves.end(), {std::string(name), {}});
            // Pose times do not go down, so only the last key can share this time. The check
            // covers both a bone repeated within a pose and one repeated in two poses at the same
            // time. Times therefore rise strictly within a curve, which the search through the
            // keys in sample relies on.
            if (!curve->keys.empty() && curve->keys.back().time == t)
                fail(rotation, "bone " + json::quote(name) + " is named twice at one time");
            curve->keys.push_back(key);
        }
    }

    static std::string boneList() {
        std::string out;
        for (const char* b : host::kSkeletonBones)
            out += (out.empty() ? "" : ", ") + std::string(b);
        return out;
    }

    // The second parameter holds the colour keys already read for the same state; the new key is
    // not among them yet.
    host::AnimatorColorKey colorKey(const json::Value& k,
                                    const std::vector<host::AnimatorColorKey>& before) const {
        keys(k, {"time", "value"}, "a colour key");
        host::AnimatorColorKey out;
        const json::Value& time = need(k, "time", Kind::Number);
        out.time = reader_.number(time, "a colour key time");
        if (!(out.time >= 0 && out.time <= 1))
            fail(time, "a colour key time is a normalized time from 0 to 1");
        // Two keys may share a time here, unlike the keys of one bone.
        if (!before.empty() && out.time < before.back().time) fail(time, "colour keys go in order of time");
        const json::Value& v = need(k, "value", Kind::Array);
        if (v.items().size() != 4) fail(v, "a colour is four numbers (red, green, blue, alpha)");
        out.color = {reader_.number(v.items()[0], "a colour"), reader_.number(v.items()[1], "a colour"),
                     reader_.number(v.items()[2], "a colour"), reader_.number(v.items()[3], "a colour")};
        return out;
    }

    host::AnimatorEvent event(const json::Value& e) const {
        keys(e, {"time", "function", "argument"}, "an animation event");
        host::AnimatorEvent out;
        const json::Value& time = need(e, "time", Kind::Number);
        out.time = reader_.number(time, "an event time");
        // An event at 0 is valid: collectEvents has a special case that fires it on the first
        // update of a state entered at time 0.
        if (!(out.time >= 0 && out.time <= 1)) fail(time, "an event time is a normalized time from 0 to 1");
        const json::Value& function = need(e, "function", Kind::String);
        out.function = function.string();
        // Looks through all registered component kinds, not the components of a particular object,
        // as no object is known while loading. The kinds must therefore be registered before
        // controllers are loaded.
        if (!anyKindOffers(out.function))
            fail(function, "no component kind has an operation " + json::quote(out.function));
        // The argument keeps the type written in the file: 3 becomes an int, 2.5 a float. The size
        // is tested before the cast, because converting a number outside the range of int is
        // undefined. A whole number beyond that limit, such as 3000000000, falls through to the
        // float branch.
        if (const json::Value* a = e.find("argument")) {
            if (a->isString())
                out.argument = std::string(a->string());
            else if (a->kind == Kind::Bool)
                out.argument = a->boolean;
            else if (a->isInteger() && std::abs(a->number) <= 2147483647.0)
                out.argument = static_cast<int>(a->number);
            else if (a->isNumber())
                out.argument = reader_.number(*a, "an event argument");
            else
                fail(*a, "an event argument is a number, a string or true or false");
        }
        return out;
    }

    // One kind that has the operation is enough.
    static bool anyKindOffers(const std::string& operation) {
        for (const host::TypeInfo* t : host::registeredTypes())
            if (t->operation(operation)) return true;
        return false;
    }

    // Checks the name against the states read so far in this layer, so a transition or default
    // cannot refer to a state of another layer. No return follows fail, since it does not come
    // back.
    std::string stateName(const json::Value& v, const host::AnimatorLayer& layer) const {
        for (const host::AnimatorState& s : layer.states)
            if (s.name == v.string()) return std::string(v.string());
        fail(v, "layer " + json::quote(layer.name) + " has no state " + json::quote(v.string()));
    }

    host::AnimatorCondition condition(const json::Value& c,
                                      const host::AnimatorControllerDefinition& def) const {
        using M = host::AnimatorConditionMode;
        using T = host::AnimatorParameterType;
        keys(c, {"parameter", "mode", "threshold"}, "a condition");
        host::AnimatorCondition out;
        const json::Value& name = need(c, "parameter", Kind::String);
        const host::AnimatorParameter* p = findParameter(def, std::string(name.string()));
        if (!p) fail(name, "no parameter " + json::quote(name.string()));
        out.parameter = name.string();
        const bool isFlag = p->type == T::Bool || p->type == T::Trigger;
        const json::Value* mode = get(c, "mode", Kind::String);
        // The default mode follows the parameter type: naming just a bool tests that it is set,
        // and naming just a float tests that it is greater than the default threshold of 0. Both
        // defaults are known modes, so the error for an unknown mode is reached only with a mode
        // from the file.
        const std::string m = mode ? std::string(mode->string()) : isFlag ? "if" : "greater";
        if (m == "if")
            out.mode = M::If;
        else if (m == "ifNot")
            out.mode = M::IfNot;
        else if (m == "greater")
            out.mode = M::Greater;
        else if (m == "less")
            out.mode = M::Less;
        else if (m == "equals")
            out.mode = M::Equals;
        else if (m == "notEqual")
            out.mode = M::NotEqual;
        else
            fail(*mode, "unknown condition mode " + json::quote(m));
        // Flags take if and ifNot, floats and ints take greater and less, and equals and notEqual
        // are for ints alone. So equals on a float is refused, and so is greater on a trigger.
        const bool fits = (out.mode == M::If || out.mode == M::IfNot)       ? isFlag
                          : (out.mode == M::Greater || out.mode == M::Less) ? !isFlag
                                                                            : p->type == T::Int;
        if (!fits)
            fail(mode ? *mode : c,
                 "parameter " + json::quote(name.string()) + " cannot be tested with " + json::quote(m));
        // The threshold is read for every mode, but conditionsHold does not look at it for if and
        // ifNot.
        out.threshold = number(c, "threshold", 0);
        return out;
    }

    host::AnimatorTransition transition(const json::Value& t, const host::AnimatorLayer& layer,
                                        const host::AnimatorControllerDefinition& def) const {
        keys(t, {"from", "to", "conditions", "duration", "exitTime", "toSelf"}, "a transition");
        host::AnimatorTransition out;
        // Without the key, from keeps its initial value, which stands for any state.
        if (const json::Value* from = get(t, "from", Kind::String)) out.from = stateName(*from, layer);
        out.to = stateName(need(t, "to", Kind::String), layer);
        out.duration = number(t, "duration", 0);
        // Zero is allowed and makes startTransition switch at once, with no blend. Since the
        // fallback is 0, the key exists whenever this fails.
        if (out.duration < 0) fail(*t.find("duration"), "a transition duration must not be negative");
        // Kept as an optional so that an exit time of 0 differs from none. It may exceed 1: on a
        // looping state 2.5 is crossed once, halfway through the third loop, while a value below 1
        // recurs in every loop.
        if (const json::Value* e = t.find("exitTime")) out.exitTime = reader_.number(*e, "\"exitTime\"");
        out.toSelf = flag(t, "toSelf");
        if (const json::Value* cs = get(t, "conditions", Kind::Array))
            for (const json::Value& c : cs->items())
                out.conditions.push_back(condition(c, def));
        // conditionsHold is true for an empty list, so without an exit time such a transition
        // could be taken on the first update that tries it.
        if (out.conditions.empty() && !out.exitTime)
            fail(t, "a transition needs a condition or an exit time");
        return out;
    }

    // Fills the layer in steps that depend on each other, passing the partly built layer to the
    // readers of its states and transitions.
    host::AnimatorLayer layer(const json::Value& l, const host::AnimatorControllerDefinition& def) const {
        keys(l, {"name", "weight", "ik", "default", "states", "transitions"}, "a layer");
        host::AnimatorLayer out;
        out.name = text(l, "name");
        out.weight = number(l, "weight", 1);
        out.ik = flag(l, "ik");
        if (const json::Value* ss = get(l, "states", Kind::Array))
            for (const json::Value& s : ss->items())
                out.states.push_back(state(s, out, def));
        // Read after the states, as stateName can only find those already in the layer.
        if (const json::Value* d = get(l, "default", Kind::String)) out.defaultState = stateName(*d, out);
        // All states are known by now, so a transition may name any of them regardless of their
        // order in the file. The order of transitions is kept, because advanceLayer takes the
        // first one that qualifies.
        if (const json::Value* ts = get(l, "transitions", Kind::Array))
            for (const json::Value& t : ts->items())
                out.transitions.push_back(transition(t, out, def));
        return out;
    }
};

} // namespace

// Adds one controller to the assets under the given name. An entry that is just a string leaves
// the definition empty; anything else goes through the loader.
void addAnimatorController(host::Assets& assets, const std::string& name, const json::Value& entry,
                           const std::string& file) {
    // Created for a bare name too, since the handler below needs it to report an error.
    Loader loader(file);
    host::AnimatorControllerDefinition def;
    if (!entry.isString()) def = loader.read(entry);
    // Only adding the asset is covered, so errors from read pass through with their own position.
    // An invalid_argument carries no place in the file, so it is reported again at the entry as a
    // whole.
    try {
        assets.add<host::AnimatorController>(name, std::move(def));
    } catch (const std::invalid_argument& e) {
        loader.fail(entry, e.what());
    }
}

} // namespace engine
