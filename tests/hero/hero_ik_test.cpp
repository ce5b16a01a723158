// The feet and aim passes: feet placed on a ledge under one foot while the
// hero stands, the feet layer fading with input, the look where the camera
// looks in Combat.
#include "hero_fixture.h"

#include <vector>

using host::AvatarIKGoal;
using host::Quat;
using host::Vec3;

namespace {

constexpr float kProbeSide = 1 / 4.5f;

class HeroIKTest : public HeroTest {
protected:
    // The hero stands on a platform `height` high whose edge runs just left of
    // its origin, so the left foot's probe reaches past it to the ground.
    HeroCtrl& onLedge(float height) {
        host::GameObject& p = world().createObject("Platform");
        p.transform().setPosition({4.9f, height / 2, 0});
        p.addComponent<host::BoxCollider>()->size = {10, height, 10};
        return buildHero({.position = {0, height, 0}});
    }
    float footWeight(AvatarIKGoal g) { return animator().ikPositionWeight(g); }
    float feetLayer() { return animator().layerWeight(1); }
    host::Transform& pelvis() { return *hero().transform().find("root/pelvis"); }
};

TEST_F(HeroIKTest, FeetReachTheGroundUnderEachFootAndTheBodyDrops) {
    HeroCtrl& h = onLedge(0.3f);
    step();
    ASSERT_TRUE(h.Grounded());
    EXPECT_FLOAT_EQ(footWeight(AvatarIKGoal::LeftFoot), 1);
    EXPECT_FLOAT_EQ(footWeight(AvatarIKGoal::RightFoot), 1);
    const Vec3 left = animator().ikPosition(AvatarIKGoal::LeftFoot);
    const Vec3 right = animator().ikPosition(AvatarIKGoal::RightFoot);
    EXPECT_NEAR(left.x, position().x - kProbeSide, 1e-3f);
    EXPECT_NEAR(left.y, 0.09f, 1e-3f);
    EXPECT_NEAR(right.x, position().x + kProbeSide, 1e-3f);
    EXPECT_NEAR(right.y, 0.39f, 1e-3f);
    // The pelvis, 1 above the origin as animated, sits lower by the step.
    EXPECT_NEAR(pelvis().position().y - position().y, 1 - 0.3f, 1e-2f);
}

TEST_F(HeroIKTest, AStepBelowFiveHundredthsIsLeftToTheAnimation) {
    onLedge(0.04f);
    step(2);
    EXPECT_FLOAT_EQ(footWeight(AvatarIKGoal::LeftFoot), 0);
    EXPECT_FLOAT_EQ(footWeight(AvatarIKGoal::RightFoot), 0);
    EXPECT_NEAR(pelvis().position().y - position().y, 1, 1e-3f);
}

TEST_F(HeroIKTest, ALayerWeightOfATenthOrLessPlacesNothing) {
    onLedge(0.3f);
    struct Case {
        float weight;
        float placed; // the goals' weight, 0 for none
    };
    for (const Case c : {Case{0.1f, 0}, Case{0.05f, 0}, Case{0.12f, 0.12f}}) {
        animator().setLayerWeight(1, c.weight);
        step();
        EXPECT_NEAR(footWeight(AvatarIKGoal::LeftFoot), c.placed, 1e-6f) << c.weight;
        // Standing still, the layer fades in by the frame time and a tenth.
        EXPECT_NEAR(feetLayer(), c.weight + 0.02f + 0.1f, 1e-5f) << c.weight;
    }
}

TEST_F(HeroIKTest, InputFadesTheFeetLayerOutAndStandingFadesItIn) {
    onLedge(0.3f);
    axis("Horizontal", 1); // sideways input: the hero's root motion goes forward only
    std::vector<float> weights;
    for (int i = 0; i < 6; ++i) {
        step();
        weights.push_back(feetLayer());
    }
    EXPECT_NEAR(weights[0], 0.78f, 1e-5f);
    EXPECT_NEAR(weights[3], 0.12f, 1e-5f);
    EXPECT_FLOAT_EQ(weights[4], 0); // clamped at 0
    EXPECT_FLOAT_EQ(weights[5], 0);
    EXPECT_FLOAT_EQ(footWeight(AvatarIKGoal::LeftFoot), 0);
    clearAxis("Horizontal");
    run(1);
    EXPECT_FLOAT_EQ(feetLayer(), 1);
    EXPECT_FLOAT_EQ(footWeight(AvatarIKGoal::LeftFoot), 1);
}

TEST_F(HeroIKTest, ClearingIdleFeetPlacementDropsTheLayerToZeroForGood) {
    HeroCtrl& h = onLedge(0.3f);
    h.useIdleFeetPlacement = false;
    step();
    EXPECT_FLOAT_EQ(feetLayer(), 0);
    run(1);
    EXPECT_FLOAT_EQ(feetLayer(), 0);
    EXPECT_FLOAT_EQ(footWeight(AvatarIKGoal::LeftFoot), 0);
}

TEST_F(HeroIKTest, NoFeetPlacementInTheAir) {
    buildHero({.position = {0, 20, 0}});
    step(3);
    EXPECT_FLOAT_EQ(footWeight(AvatarIKGoal::LeftFoot), 0);
}

class HeroAimTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        buildHero();
        object("Camera").transform().setRotation(Quat::euler(10, 20, 0));
        // The animation holds still in whatever state a test plays.
        animator().speed = 0;
    }
    host::LookAtWeights look() { return animator().lookAtWeights(); }
};

TEST_F(HeroAimTest, InCombatTheLookFollowsTheCamera) {
    ctrl().baseState = BaseState::Combat;
    step();
    const host::Transform& cam = object("Camera").transform();
    const Vec3 target = animator().lookAtPosition();
    EXPECT_NEAR(host::distance(target, cam.position() + cam.forward() * 22), 0, 1e-4f);
    const host::LookAtWeights w = look();
    EXPECT_FLOAT_EQ(w.weight, 1);
    EXPECT_FLOAT_EQ(w.body, 0.5f);
    EXPECT_FLOAT_EQ(w.head, 0.7f);
    EXPECT_FLOAT_EQ(w.eyes, 0);
    EXPECT_FLOAT_EQ(w.clamp, 0.5f);
}

TEST_F(HeroAimTest, NoLookOutsideCombatOrDuringAForwardEvade) {
    step();
    EXPECT_FLOAT_EQ(look().weight, 0);
    // A state tagged "Evade_F" becomes the snapshot, then Combat begins.
    animator().play("Evade.Recover_F", 0);
    step();
    ASSERT_EQ(HeroCtrlAccess::st(ctrl()).tag, "Evade_F");
    ctrl().baseState = BaseState::Combat;
    step();
    EXPECT_FLOAT_EQ(look().weight, 0);
}

} // namespace
