#pragma once
// The animator component: plays an animator controller asset on its object.
// The animation system advances it once a frame, then offers its root motion
// to the object's components (or applies it), then runs the IK hook of each
// layer that asks for one, then writes the skeleton. A disabled animator does
// none of this.
//
// The skeleton is the descendants with these names: "root" > "pelvis" >
// "spine" > "head"; "spine" > "upperarm_l" > "lowerarm_l" (and "_r");
// "pelvis" > "thigh_l" > "calf_l" > "foot_l" (and "_r"). The animator owns
// their local poses while it writes them: each frame they get their animated
// pose (the pose they had when the animator first found them, turned by the
// bone keys of the playing states: each layer's state, cross-faded with the
// one it goes to, laid over the layers before it by the layer's weight), then
// the IK record of the frame: the pelvis moved by the body position's change,
// the look rotation shared by spine and head, and a two-bone reach of each
// leg for its foot goal, the knee bending forward. What needs a missing bone
// is skipped.
//
// Controllers are defined inline in content/assets.json (see the comment at the top of
// engine/animation/controller_loader.cpp), and names inside them are checked at load. The animation pass
// runs after routines: animators advance, then the root-motion hook (onAnimatorMove) of components on the
// object, or the default root motion, then the inverse-kinematics hook per layer with the IK flag, then the
// skeleton is written. Culling modes count an object as seen while it or a child has an enabled Renderer. A
// state may carry animation events (a normalized time and an operation name): right after the animator
// advances, each active component of its object that offers the operation is called; an event nobody takes
// is logged. A state may carry colour keys over its normalized time, which set the colour of the image on
// the animator's object (the form switch's screen fade). Names given at run time are checked on use: a
// parameter, state name or tag that the installed asset lacks, and that no asset the animator had before
// carried, logs one warning per animator and asset ("animator on Player: no float parameter \"Forwad\"");
// probe with hasParameter to stay silent.
#include "host/animator_controller.h"
#include "host/component.h"
#include "host/reflect.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AnimationSystem;
}

namespace host {

class Animator;

struct AnimatorStateInfo {
    std::string name; // qualified
    std::string tag;
    // 0 at the state's start, 1 after one play-through; keeps growing after that.
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    // Where the record came from, so that a test against a name or tag that
    // no state of its layer has can be reported.
    Ref<const Animator> animator;
    const AnimatorController* controller = nullptr;
    int layer = -1;
    // `n` is a qualified name.
    bool isName(std::string_view n) const;
    bool isTag(std::string_view t) const;
};

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

struct LookAtWeights {
    float weight = 0;
    float body = 0;
    float head = 1;
    float eyes = 0;
    float clamp = 0.5f;
};

// The object is visible while it or a descendant has an active, enabled
// Renderer. Not visible, CullUpdateTransforms still advances, gives root
// motion and runs the IK hooks but writes no bone; CullCompletely does nothing.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

class Animator : public Component {
public:
    // Designer fields.
    const AnimatorController* controller = nullptr;
    float speed = 1;
    bool applyRootMotion = false;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

    // As the culling modes see it.
    bool isVisible() const;

    Animator() = default;
    // Playback starts afresh in a copy.
    Animator(const Animator& o);
    static void reflect(TypeBuilder<Animator>& t);

    // Swapping the asset restarts every layer in its default state with the
    // new asset's parameter defaults.
    void setController(const AnimatorController* c);

    // Parameters by name. A name the installed asset lacks, or one of another
    // type, reads as 0 / false, setting it has no effect, and it logs a
    // warning ("animator on OBJECT: no float parameter \"NAME\"") once per
    // name and expected type until the asset changes; so does a state-name or
    // tag test that no state of the record's layer could pass ("no state",
    // "no state tag"). Silent: an animator without an asset, hasParameter,
    // and a name with that type (or a state name, or a tag) that an asset
    // this animator had installed before carried. getBool also reads triggers.
    bool hasParameter(std::string_view name) const;
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    // Exponential approach towards `value`: after `dampTime` seconds about 63% of the way.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    // Raised until a transition that tests it fires.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // Jumps to a state at once, cancelling any transition. Layer -1: the
    // first layer that has the state. An unknown name logs a warning, once
    // per name until the asset changes.
    void play(std::string_view state, int layer = -1, float normalizedTime = 0);

    int layerCount() const;
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight); // clamped to [0, 1]
    // Empty records for a layer the asset lacks.
    AnimatorStateInfo currentState(int layer) const;
    AnimatorStateInfo nextState(int layer) const;
    bool inTransition(int layer) const;

    // Events whose time this update crossed, in layer order; the animation
    // pass calls them right after the update.
    const std::vector<const AnimatorEvent*>& firedEvents() const { return firedEvents_; }

    // The colour the first layer's state gives the object's image at this
    // point of its play (a cross-fade blends the two states); none when
    // neither state has colour keys.
    std::optional<Color> color() const;

    static constexpr int kBoneCount = static_cast<int>(kSkeletonBones.size());
    // Each skeleton bone's turn from its rest pose that the states' bone keys
    // give at this point of their play, by kSkeletonBones (animator_pose.cpp).
    std::array<Quat, kBoneCount> bonePose() const;

    // This update's root motion: world-space position change and the
    // rotation change applied after the object's rotation.
    Vec3 deltaPosition() const { return deltaPosition_; }
    Quat deltaRotation() const { return deltaRotation_; }

    // IK record of this update; cleared before each IK pass so a renderer
    // sees only what the pass set.
    void setIKPosition(AvatarIKGoal goal, Vec3 position);
    Vec3 ikPosition(AvatarIKGoal goal) const;
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    float ikPositionWeight(AvatarIKGoal goal) const;
    void setIKRotation(AvatarIKGoal goal, Quat rotation);
    Quat ikRotation(AvatarIKGoal goal) const;
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    float ikRotationWeight(AvatarIKGoal goal) const;
    void setLookAtPosition(Vec3 position) { lookAtPosition_ = position; }
    Vec3 lookAtPosition() const { return lookAtPosition_; }
    void setLookAtWeight(float weight, float body = 0, float head = 1, float eyes = 0, float clamp = 0.5f);
    LookAtWeights lookAtWeights() const { return lookAtWeights_; }
    // Without a skeleton the animated body sits at the object's origin.
    Vec3 bodyPosition() const { return bodyPosition_; }
    void setBodyPosition(Vec3 position) { bodyPosition_ = position; }

private:
    friend class engine::AnimationSystem;

    struct LayerPlayback {
        int state = -1;
        float time = 0; // normalized
        int next = -1;
        float nextTime = 0;
        float elapsed = 0;
        float duration = 0;
        float weight = 1;
    };
    struct IKGoal {
        Vec3 position;
        Quat rotation;
        float positionWeight = 0;
        float rotationWeight = 0;
    };

    friend struct AnimatorStateInfo;

    // Playback follows the asset in `controller`, however it was set.
    void sync() const;
    // -1, after the warning, when the asset has no such parameter.
    int parameter(std::string_view name, AnimatorParameterType type, bool orTrigger = false) const;
    void warnOnce(std::string what) const;
    void learnNames(const AnimatorController& c) const;
    AnimatorStateInfo info(int layer, int state, float time) const;
    // One update of the state machines and of the root motion.
    void advance(float dt);
    void advanceLayer(int layer, float dt);
    void startTransition(int layer, const AnimatorController::Transition& t);
    bool conditionsHold(const AnimatorController::Transition& t) const;
    void computeRootMotion(float dt);
    void clearIK();

    // The skeleton's bones and their animated local poses, looked for until
    // found and again when one of them goes (animator_skeleton.cpp).
    struct Bone {
        Ref<Transform> transform;
        Vec3 position;
        Quat rotation;
    };
    void findSkeleton();
    void writeSkeleton();
    std::array<Bone, kBoneCount> bones_{};

    std::vector<const AnimatorEvent*> firedEvents_;
    void collectEvents(const AnimatorState& state, float before, float after);

    mutable const AnimatorController* bound_ = nullptr;
    mutable std::vector<float> values_;
    mutable std::vector<LayerPlayback> layers_;
    mutable std::set<std::string, std::less<>> warned_; // for the bound asset
    mutable std::set<std::string, std::less<>> known_;  // from the assets bound before
    Vec3 deltaPosition_;
    Quat deltaRotation_;
    std::array<IKGoal, 4> goals_{};
    Vec3 lookAtPosition_;
    LookAtWeights lookAtWeights_;
    Vec3 bodyPosition_;
    Vec3 bodyRest_; // the body position the IK pass started from
};

} // namespace host
