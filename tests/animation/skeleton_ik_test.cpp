/*
 * Poses a small skeleton of named bone objects under a hero and checks where a frame leaves the
 * bones. In a step the animator advances its states and calls onAnimatorIK, where the test's
 * function sets goals, body position or look target; the bones are then written from the animated
 * pose with those applied. Goals last for one frame, so the function sets them again on each pass.
 * Visibility, culling mode and the enabled flag decide which of these stages run.
 */
#include "controller_builders.h"
#include "host/animation.h"
#include "host/renderer.h"
#include "support/world_fixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

using namespace anim_test;
using host::Quat;
using host::Vec3;

namespace {

// Sets what a test asks for in every IK pass of layer 1.
class IKSetter : public host::Component {
public:
    std::function<void(host::Animator&)> set;
    // Counts the passes of any layer, also those in which nothing is set.
    int passes = 0;
    void onAnimatorIK(int layer) override {
        ++passes;
        if (layer == 1 && set) set(*getComponent<host::Animator>());
    }
};

// Layer 0 carries root motion of one unit a second, which moves the hero only where a test turns
// applyRootMotion on; layer 1 has the ik flag, which IKSetter relies on.
host::AnimatorController controller() {
    auto walk = state("Walk", 1, true);
    walk.rootMotion.velocity = {0, 0, 1};
    return host::AnimatorController("rig", {{}, {layer({walk}), layer({state("Feet")}, {}, true)}});
}

// The hero skeleton's bones, standing at the origin in T-pose; `skip` leaves some out.
struct Skeleton {
    std::map<std::string, host::Transform*> bones;
    // A name left out of the skeleton throws here instead of adding a null bone.
    host::Transform& operator[](const std::string& name) { return *bones.at(name); }
};

Skeleton skeleton(host::World& world, host::GameObject& owner, const std::vector<std::string>& skip = {}) {
    struct Bone {
        const char* name;
        const char* parent;
        Vec3 at;
    };
    // Parents stand before their children, since the loop looks a parent up among the bones
    // already made. The legs are 0.45 + 0.42 = 0.87 long, a number the tests use.
    const Bone bones[] = {
        {"root", nullptr, {0, 0, 0}},
        {"pelvis", "root", {0, 1, 0}},
        {"spine", "pelvis", {0, 1.2f, 0}},
        {"head", "spine", {0, 1.6f, 0}},
        {"upperarm_l", "spine", {-0.2f, 1.5f, 0}},
        {"lowerarm_l", "upperarm_l", {-0.5f, 1.5f, 0}},
        {"thigh_l", "pelvis", {-0.1f, 0.95f, 0}},
        {"calf_l", "thigh_l", {-0.1f, 0.5f, 0}},
        {"foot_l", "calf_l", {-0.1f, 0.08f, 0}},
        {"thigh_r", "pelvis", {0.1f, 0.95f, 0}},
        {"calf_r", "thigh_r", {0.1f, 0.5f, 0}},
        {"foot_r", "calf_r", {0.1f, 0.08f, 0}},
    };
    Skeleton s;
    for (const Bone& b : bones) {
        if (std::find(skip.begin(), skip.end(), b.name) != skip.end()) continue;
        host::Transform* parent =
            b.parent && s.bones.count(b.parent) ? s.bones[b.parent] : &owner.transform();
        host::GameObject& o = world.createObject(b.name, parent);
        // The table gives places relative to the owner, not to the parent bone. Rotations are not
        // touched, so the rest pose has identity local rotations, which the tests compare with.
        o.transform().setPosition(owner.transform().transformPoint(b.at));
        s.bones[b.name] = &o.transform();
    }
    return s;
}

struct SkeletonTest : testing_support::WorldTest {
    // Members are initialised in this order: the animator needs both the controller and the hero
    // before it.
    host::AnimatorController rig = controller();
    host::GameObject& hero = world().createObject("hero");
    host::Animator* a = [&] {
        auto* x = hero.addComponent<host::Animator>();
        x->setController(&rig);
        return x;
    }();
    IKSetter* ik = hero.addComponent<IKSetter>();
};

bool near(Vec3 p, Vec3 q, float within = 1e-3f) { return host::distance(p, q) < within; }

} // namespace

TRIFORM_COMPONENT(IKSetter)

TEST_F(SkeletonTest, AFootReachesItsGoalByItsWeightWithTheKneeForward) {
    Skeleton s = skeleton(world(), hero);
    const Vec3 hip = s["thigh_l"].position();
    const Vec3 rest = s["foot_l"].position();
    const Quat footTurn = s["foot_l"].rotation();
    const Vec3 goal{-0.15f, 0.3f, 0.1f}; // a step up, a little ahead
    struct Case {
        float weight;
        Vec3 expected;
    };
    // The cases share one skeleton, so a result would be off if a frame started from the last
    // one's pose. At weight 0.5 the foot goes halfway, from height 0.08 to 0.19 on the way to 0.3.
    for (const Case c : {Case{1, goal}, Case{0.5f, host::lerp(rest, goal, 0.5f)}, Case{0, rest}}) {
        ik->set = [&](host::Animator& an) {
            an.setIKPosition(host::AvatarIKGoal::LeftFoot, goal);
            an.setIKPositionWeight(host::AvatarIKGoal::LeftFoot, c.weight);
        };
        step();
        EXPECT_TRUE(near(s["foot_l"].position(), c.expected, 0.01f)) << c.weight;
        // Bones keep their lengths, the foot its world turn.
        EXPECT_NEAR(host::distance(s["thigh_l"].position(), s["calf_l"].position()), 0.45f, 1e-3f);
        EXPECT_NEAR(host::distance(s["calf_l"].position(), s["foot_l"].position()), 0.42f, 1e-3f);
        EXPECT_LT(host::angle(s["foot_l"].rotation(), footTurn), 0.05f);
        EXPECT_TRUE(near(s["thigh_l"].position(), hip));
        // The goal is about 0.66 from the hip and the leg 0.87 long, so the knee has to bend; at
        // weight 0 it stays straight.
        if (c.weight > 0) {
            EXPECT_GT(s["calf_l"].position().z, 0.05f) << "the knee bends forward";
        }
        // The other leg has no goal and stays as animated.
        EXPECT_TRUE(near(s["foot_r"].position(), {0.1f, 0.08f, 0}));
    }
    EXPECT_EQ(s["calf_l"].localRotation(), Quat::identity()) << "weight 0 leaves the pose";
}

TEST_F(SkeletonTest, AGoalOutOfReachStretchesTheLegTowardsIt) {
    Skeleton s = skeleton(world(), hero);
    ik->set = [](host::Animator& an) {
        // The goal is 1.4 from the hip and the leg reaches 0.87, so it ends straight and pointing
        // along x.
        an.setIKPosition(host::AvatarIKGoal::RightFoot, {1.5f, 0.95f, 0});
        an.setIKPositionWeight(host::AvatarIKGoal::RightFoot, 1);
    };
    step();
    const Vec3 hip = s["thigh_r"].position();
    const Vec3 toFoot = s["foot_r"].position() - hip;
    EXPECT_NEAR(toFoot.magnitude(), 0.87f, 1e-3f);
    EXPECT_GT(toFoot.normalized().x, 0.999f);
}

TEST_F(SkeletonTest, TheBodyPositionMovesThePelvisAndTheFeetStillReach) {
    Skeleton s = skeleton(world(), hero);
    hero.transform().setPosition({2, 0, 0});
    ik->set = [](host::Animator& an) {
        // Lowers the body from where the animation has it, 1 to 0.8. The goal is the foot's own
        // rest place in world space, 2 - 0.1 = 1.9, so the leg must bend to keep it there.
        an.setBodyPosition(an.bodyPosition() - Vec3{0, 0.2f, 0});
        an.setIKPosition(host::AvatarIKGoal::LeftFoot, {1.9f, 0.08f, 0});
        an.setIKPositionWeight(host::AvatarIKGoal::LeftFoot, 1);
    };
    step();
    EXPECT_TRUE(near(s["pelvis"].position(), {2, 0.8f, 0}));
    EXPECT_TRUE(near(s["foot_l"].position(), {1.9f, 0.08f, 0}, 0.01f));
    // Not kept from frame to frame: the next frame starts from the animated pose.
    ik->set = nullptr;
    step();
    EXPECT_TRUE(near(s["pelvis"].position(), {2, 1, 0}));
    EXPECT_TRUE(near(s["foot_l"].position(), {1.9f, 0.08f, 0}));
    EXPECT_EQ(s["thigh_l"].localRotation(), Quat::identity());
}

TEST_F(SkeletonTest, TheLookTurnIsSharedBySpineAndHeadWithinTheClamp) {
    Skeleton s = skeleton(world(), hero);
    struct Case {
        const char* what;
        Vec3 target;
        float weight, body, head, clamp;
        // Measured against the world, so the head's figure includes the spine's turn. The target
        // at (10, 1.6, 10) is 45 degrees off ahead: with a body share of 0.5 the spine takes 22.5
        // and the head the rest. Behind, at 180 degrees, a clamp of 0.5 allows 90.
        float spineTurn, headTurn; // degrees the bones face away from ahead
    };
    const Case cases[] = {
        {"head alone", {10, 1.6f, 10}, 1, 0, 1, 0, 0, 45},
        {"shared", {10, 1.6f, 10}, 1, 0.5f, 1, 0, 22.5f, 45},
        {"half the weight", {10, 1.6f, 10}, 0.5f, 0, 1, 0, 0, 22.5f},
        {"clamped behind", {0, 1.6f, -10}, 1, 0, 1, 0.5f, 0, 90},
        {"no weight", {10, 1.6f, 10}, 0, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ik->set = [&](host::Animator& an) {
            an.setLookAtPosition(c.target);
            an.setLookAtWeight(c.weight, c.body, c.head, 0, c.clamp);
        };
        step();
        EXPECT_NEAR(host::angle(Vec3::forward(), s["spine"].forward()), c.spineTurn, 0.5f) << c.what;
        EXPECT_NEAR(host::angle(Vec3::forward(), s["head"].forward()), c.headTurn, 0.5f) << c.what;
    }
}

TEST_F(SkeletonTest, AMissingBoneSkipsOnlyWhatNeedsIt) {
    // Without the calf the left leg cannot be solved; without the head the spine is not turned
    // either, though it has a full share. The right leg is complete and still reaches.
    Skeleton s = skeleton(world(), hero, {"calf_l", "head"});
    ik->set = [](host::Animator& an) {
        an.setIKPosition(host::AvatarIKGoal::LeftFoot, {0, 0.3f, 0.2f});
        an.setIKPositionWeight(host::AvatarIKGoal::LeftFoot, 1);
        an.setIKPosition(host::AvatarIKGoal::RightFoot, {0.15f, 0.3f, 0.1f});
        an.setIKPositionWeight(host::AvatarIKGoal::RightFoot, 1);
        an.setLookAtPosition({10, 1.6f, 10});
        an.setLookAtWeight(1, 1, 1);
    };
    step();
    EXPECT_EQ(s["thigh_l"].localRotation(), Quat::identity());
    EXPECT_EQ(s["spine"].localRotation(), Quat::identity());
    EXPECT_TRUE(near(s["foot_r"].position(), {0.15f, 0.3f, 0.1f}, 0.01f));
}

TEST_F(SkeletonTest, TheSkeletonIsWrittenOnlyWhileVisibleUnlessAlwaysAnimated) {
    Skeleton s = skeleton(world(), hero);
    s["spine"].setLocalRotation(Quat::euler(0, 30, 0)); // its animated pose from now on
    ik->set = [](host::Animator& an) { an.setBodyPosition(an.bodyPosition() - Vec3{0, 0.3f, 0}); };
    step();
    EXPECT_TRUE(near(s["pelvis"].position(), {0, 0.7f, 0}));
    EXPECT_LT(host::angle(s["spine"].localRotation(), Quat::euler(0, 30, 0)), 0.01f);

    struct Case {
        const char* what;
        host::AnimatorCullingMode mode;
        bool renderer; // an enabled one on a child
        bool advances, writes;
    };
    // With transforms culled the time and the IK passes go on and only the writing stops; culled
    // completely, nothing advances.
    const Case cases[] = {
        {"always", host::AnimatorCullingMode::AlwaysAnimate, false, true, true},
        {"transforms, unseen", host::AnimatorCullingMode::CullUpdateTransforms, false, true, false},
        {"transforms, seen", host::AnimatorCullingMode::CullUpdateTransforms, true, true, true},
        {"completely, unseen", host::AnimatorCullingMode::CullCompletely, false, false, false},
        {"completely, seen", host::AnimatorCullingMode::CullCompletely, true, true, true},
    };
    auto* renderer = s["head"].gameObject().addComponent<host::Renderer>();
    for (const Case& c : cases) {
        a->cullingMode = c.mode;
        renderer->setEnabled(c.renderer);
        EXPECT_EQ(a->isVisible(), c.renderer) << c.what;
        // A later move by hand is not taken as the new pose: a write brings the pelvis back to 1 -
        // 0.3 = 0.7, and without one it stays at 5.
        s["pelvis"].setLocalPosition({0, 5, 0}); // moved by someone else
        const float time = a->currentState(0).normalizedTime;
        const int passes = ik->passes;
        step();
        EXPECT_EQ(a->currentState(0).normalizedTime > time, c.advances) << c.what;
        EXPECT_EQ(ik->passes > passes, c.advances) << c.what;
        EXPECT_EQ(near(s["pelvis"].position(), {0, 0.7f, 0}), c.writes) << c.what;
    }
}

TEST_F(SkeletonTest, ADisabledAnimatorNeitherAdvancesMovesNorWrites) {
    Skeleton s = skeleton(world(), hero);
    a->applyRootMotion = true;
    ik->set = [](host::Animator& an) {
        an.setIKPosition(host::AvatarIKGoal::LeftFoot, {0, 0.3f, 0.2f});
        an.setIKPositionWeight(host::AvatarIKGoal::LeftFoot, 1);
    };
    // Six frames at one unit a second move the hero about 0.1 forward.
    step(6);
    const Vec3 at = hero.transform().position();
    EXPECT_GT(at.z, 0.05f);
    const float time = a->currentState(0).normalizedTime;
    const int passes = ik->passes;
    a->setEnabled(false);
    // The ragdoll's bodies move the bones now.
    s["thigh_l"].setLocalRotation(Quat::euler(40, 0, 0));
    step(10);
    EXPECT_EQ(hero.transform().position(), at);
    EXPECT_EQ(a->currentState(0).normalizedTime, time);
    EXPECT_EQ(ik->passes, passes);
    EXPECT_LT(host::angle(s["thigh_l"].localRotation(), Quat::euler(40, 0, 0)), 0.01f);
    // Enabled again, it puts the skeleton back in its animated pose.
    a->setEnabled(true);
    // Cleared so that the next frame shows the animated pose alone; the identity thigh proves that
    // the 40 degree turn was overwritten and not adopted.
    ik->set = nullptr;
    step();
    EXPECT_EQ(s["thigh_l"].localRotation(), Quat::identity());
    EXPECT_GT(a->currentState(0).normalizedTime, time);
}

TEST_F(SkeletonTest, ASkeletonBuiltLaterIsFoundThen) {
    // Frames without a skeleton come first, to show that finding none is not final.
    step(3);
    Skeleton s = skeleton(world(), hero);
    ik->set = [](host::Animator& an) { an.setBodyPosition(an.bodyPosition() - Vec3{0, 0.25f, 0}); };
    step();
    EXPECT_TRUE(near(s["pelvis"].position(), {0, 0.75f, 0}));
}
