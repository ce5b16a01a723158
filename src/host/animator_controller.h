#pragma once
// Animator controller assets: parameters, layers of states and the
// transitions between them. Built from content or in code; names are checked
// and resolved once, when the asset is made.
#include "host/asset.h"
#include "host/math.h"
#include "host/value.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    // Ints and flags are held as whole numbers (0 or 1 for flags).
    float defaultValue = 0;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// Motion of the object while a state plays, per second of state time at
// speed 1. A named float parameter multiplies its part, so a locomotion state
// moves as fast as its parameter asks.
struct AnimatorRootMotion {
    Vec3 velocity;             // local axes of the object
    std::string velocityScale; // float parameter, or empty
    float turnRate = 0;        // degrees per second about the object's up axis
    std::string turnScale;     // float parameter, or empty
};

// An operation called by name on the components of the animator's object
// when the state's normalized time reaches `time`; a looping state calls it
// once per loop.
struct AnimatorEvent {
    float time = 0;
    std::string function;
    Value argument; // none: the operation takes no argument
};

// The colour of the animator's widget image at a normalized time of a state;
// between keys it runs in a straight line, before the first and after the
// last it holds.
struct AnimatorColorKey {
    float time = 0;
    Color color;
};

// The bones an animator poses, by the names of their objects (see host/animation.h).
inline constexpr std::array<const char*, 14> kSkeletonBones = {
    "root",       "pelvis",  "spine",  "head",   "upperarm_l", "lowerarm_l", "upperarm_r",
    "lowerarm_r", "thigh_l", "calf_l", "foot_l", "thigh_r",    "calf_r",     "foot_r"};
// Its index in kSkeletonBones, or -1.
int skeletonBone(std::string_view name);

// A bone's turn away from its rest pose (local Euler degrees) at a normalized
// time of a state. Between keys the turn runs the short way round; a looping
// state runs from its last key back to its first, another holds its ends.
struct AnimatorBoneKey {
    float time = 0;
    Vec3 rotation;
};

struct AnimatorBoneCurve {
    std::string bone;                  // one of kSkeletonBones
    std::vector<AnimatorBoneKey> keys; // by time
};

struct AnimatorState {
    std::string name; // qualified: "Group.State", or "State" outside any group
    std::string tag;
    float length = 1; // seconds
    bool loop = false;
    float speed = 1;
    AnimatorRootMotion rootMotion;
    std::vector<AnimatorEvent> events;
    // By time; empty: the state leaves the image's colour alone.
    std::vector<AnimatorColorKey> color;
    // At most one curve a bone; a bone without one keeps its rest pose.
    std::vector<AnimatorBoneCurve> bones;
    // A float parameter whose size (up to 1) scales the turns, so a stride
    // grows with the speed asked for; empty: full turns.
    std::string poseScale;
};

struct AnimatorTransition {
    std::string from; // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0; // seconds of cross-fade
    // Normalized time of the source state at which the transition may fire;
    // below 1 on a looping state it recurs every loop.
    std::optional<float> exitTime;
    // Only for transitions from any state: may restart the state already playing.
    bool toSelf = false;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    bool ik = false;
    std::vector<AnimatorState> states;
    std::string defaultState; // empty: the first state
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorControllerDefinition {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

class AnimatorController : public Asset {
public:
    static constexpr const char* kKind = "AnimatorController";

    // Throws std::invalid_argument naming the first unknown or ill-typed name.
    explicit AnimatorController(std::string name, AnimatorControllerDefinition definition = {});

    const AnimatorControllerDefinition& definition() const { return definition_; }
    const std::vector<AnimatorParameter>& parameters() const { return definition_.parameters; }
    const std::vector<AnimatorLayer>& layers() const { return definition_.layers; }

    // -1 when absent.
    int parameterIndex(std::string_view name) const;
    // By qualified name, or by the name after the group; -1 when absent.
    int stateIndex(int layer, std::string_view name) const;
    // Whether a state of the layer has this qualified name, or this tag.
    bool hasStateName(int layer, std::string_view name) const;
    bool hasTag(int layer, std::string_view tag) const;

    // The definition with every name resolved to an index.
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int from; // -1: any state
        int to;
        std::vector<Condition> conditions;
        float duration;
        std::optional<float> exitTime;
        bool toSelf;
    };
    struct StateMotion {
        int velocityScale = -1;
        int turnScale = -1;
        std::vector<int> bones; // the skeleton bone of each bone curve
        int poseScale = -1;
        std::vector<std::vector<Quat>> turns; // each bone curve's keys as rotations, made once
    };
    struct Layer {
        int defaultState = -1;
        std::vector<Transition> transitions;
        std::vector<StateMotion> motion; // per state
        std::set<std::string, std::less<>> names;
        std::set<std::string, std::less<>> tags;
    };
    const Layer& resolved(int layer) const { return resolved_[static_cast<size_t>(layer)]; }

private:
    AnimatorControllerDefinition definition_;
    std::map<std::string, int, std::less<>> parameterIndex_;
    std::vector<Layer> resolved_;
};

} // namespace host
