// Swimming and flying on the real physics world: water entry and exit,
// floating depth, speeds and drag, the launch off the ground, the dive tilt.
#include "hero_fixture.h"

#include <algorithm>
#include <cmath>

using host::Key;
using host::Quat;
using host::Vec3;

namespace {

// Moves a hero through water and air and compares its mode, drag, velocity and depth with values
// worked out from its own settings. Water is a trigger box placed by the height of its top,
// because the hero stores that height and floats a set distance below it. Swimming ends when a
// test moves the box away; flight begins and ends with Z. Speeds are compared after drag, which
// the physics step takes off before a test can read them.
constexpr float kStep = 0.02f;

class HeroSwimFlyTest : public HeroTest {
protected:
    // A pool volume whose top is `top`, reaching down into the ground.
    host::GameObject& water(float top, Vec3 at = {0, 0, 0}) {
        host::GameObject& w = world().createObject("WaterTrigger");
        // The box always spans from -1 to top: for 6, the centre is 2.5 and the height 7.
        w.transform().setPosition({at.x, (top - 1) / 2, at.z});
        auto* box = w.addComponent<host::BoxCollider>();
        box->size = {20, top + 1, 20};
        box->isTrigger = true;
        return w;
    }
    // Positive degrees look down and negative ones up, since the pitch turns about the X axis.
    void lookDown(float degrees) { object("Camera").transform().setRotation(Quat::euler(degrees, 0, 0)); }
    // Velocity after one step at `speed`: the body's drag takes its share in the step.
    static float dragged(float speed, float drag) { return speed / (1 + drag * kStep); }
    // The bone is untilted at identity. The angle has no sign, so a tilt forward and one backward
    // read alike.
    float rootTilt() { return host::angle(HeroCtrlAccess::rootB(ctrl())->localRotation(), Quat::identity()); }
};

TEST_F(HeroSwimFlyTest, EnteringWaterSwapsToSwimAndFloatsAtDepthBelowTheTop) {
    water(6);
    HeroCtrl& h = buildHero();
    run(8);
    EXPECT_EQ(h.baseState, BaseState::Swim);
    EXPECT_EQ(animator().controller, swimC);
    EXPECT_FALSE(body().useGravity);
    EXPECT_FLOAT_EQ(body().drag, h.waterDrag);
    EXPECT_FLOAT_EQ(HeroCtrlAccess::distY(h), 6);
    EXPECT_NEAR(position().y, 6 - h.offsetToSurf, 0.05f);
    // The animator gets the depth below the top, 6 minus the hero's height, which settles at the
    // same offset.
    EXPECT_NEAR(animator().getFloat("WaterLevel"), h.offsetToSurf, 0.05f);
    EXPECT_LT(body().velocity().magnitude(), 0.1f);
}

TEST_F(HeroSwimFlyTest, FloatingDepthFollowsTheDesignerOffset) {
    water(8);
    buildHero({.configure = [](HeroCtrl& c) { c.offsetToSurf = 3; }});
    run(8);
    // Top 8 less the offset 3.
    EXPECT_NEAR(position().y, 5, 0.05f);
}

TEST_F(HeroSwimFlyTest, DeepAndLookingStraightDownForwardGoesStraightDownAtSwimSpeed) {
    water(12);
    HeroCtrl& h = buildHero({.position = {0, 8, 0}});
    lookDown(90);
    axis("Vertical", 1);
    // Three steps still show drag taken once, because the stroke sets the velocity anew in each
    // step instead of adding to it.
    step(3);
    const Vec3 vel = body().velocity();
    EXPECT_NEAR(vel.x, 0, 1e-3f);
    EXPECT_NEAR(vel.z, 0, 1e-3f);
    EXPECT_NEAR(vel.y, -dragged(h.swimSpeed, h.waterDrag), 1e-3f);
}

TEST_F(HeroSwimFlyTest, SideInputNearTheSurfaceIsPulledBackBelowFloatingDepth) {
    water(6);
    HeroCtrl& h = buildHero();
    // Settles at floating depth first, so the side input starts right at the limit it must not
    // cross.
    run(8);
    axis("Horizontal", 1);
    float highest = 0;
    for (int i = 0; i < 150; ++i) {
        step();
        highest = std::max(highest, position().y);
    }
    // The reversed steering, lift included, keeps the hero from rising above
    // floating depth, while below it the stroke carries it sideways.
    EXPECT_LE(highest, 6 - h.offsetToSurf + 0.05f);
    EXPECT_GT(position().x, 3);
}

TEST_F(HeroSwimFlyTest, LeavingAnyWaterVolumeEndsSwimmingEvenInsideAnother) {
    host::GameObject& first = water(6);
    water(6);
    // A drag unlike the water's shows below that the designer's value comes back on leaving.
    HeroCtrl& h = buildHero({.configure = [](HeroCtrl& c) { c.baseDrag = 0.3f; }});
    run(1);
    ASSERT_EQ(h.baseState, BaseState::Swim);
    // The second pool still surrounds the hero, but volumes are not counted: one exit ends the
    // swim.
    first.transform().setPosition({100, 0, 0});
    step(2);
    EXPECT_EQ(h.baseState, BaseState::Base);
    EXPECT_EQ(animator().controller, baseC);
    EXPECT_TRUE(body().useGravity);
    EXPECT_FLOAT_EQ(body().drag, 0.3f);
    EXPECT_FLOAT_EQ(HeroCtrlAccess::distY(h), 0);
}

TEST_F(HeroSwimFlyTest, WaterIsIgnoredWhenSwimmingIsOffOrTheAssetIsMissing) {
    water(6);
    HeroCtrl& off = buildHero({.configure = [](HeroCtrl& c) { c.canSwim = false; }});
    run(1);
    EXPECT_EQ(off.baseState, BaseState::Base);
    EXPECT_TRUE(body().useGravity);

    fresh();
    water(6);
    HeroCtrl& bare = buildHero({.configure = [](HeroCtrl& c) { c.animCtrl.swim = nullptr; }});
    run(1);
    // Gravity goes and the drop begins, but the mode cannot change.
    EXPECT_EQ(bare.baseState, BaseState::Base);
    EXPECT_FALSE(body().useGravity);
    EXPECT_FLOAT_EQ(HeroCtrlAccess::distY(bare), 6);
}

TEST_F(HeroSwimFlyTest, DiveTiltFollowsTheCameraPitchWithoutPilingUp) {
    water(6);
    HeroCtrl& h = buildHero();
    struct Case {
        float pitch;  // camera below level, degrees
        float target; // the tilt it settles at; only above 5 does it reach the root bone
    };
    // 45 down: 135 from up, 45 of tilt; 60 down passes 150 and jumps to 140; level none, up negative.
    for (const Case c : {Case{45, 45}, Case{60, 140}, Case{0, 0}, Case{-30, -30}}) {
        lookDown(c.pitch);
        // One hero runs through all the cases, so each starts from the tilt the last one left.
        // After 8 s the angle must rest at its target; a tilt added on every frame would run past
        // it.
        run(8);
        EXPECT_NEAR(HeroCtrlAccess::curAngle(h), c.target, 1) << c.pitch;
        // At -30 the hero's own angle goes negative while the bone stays level.
        EXPECT_NEAR(rootTilt(), c.target > 5 ? c.target : 0, 1) << c.pitch;
    }
}

TEST_F(HeroSwimFlyTest, NoDiveTiltOnTheGroundInShallowWater) {
    water(1);
    HeroCtrl& h = buildHero();
    lookDown(45);
    run(3);
    ASSERT_EQ(h.baseState, BaseState::Swim);
    // The ground makes the difference: the same pitch gives 45 degrees of tilt when the hero
    // floats in deep water.
    ASSERT_TRUE(h.Grounded());
    EXPECT_NEAR(HeroCtrlAccess::curAngle(h), 0, 1e-4f);
    EXPECT_NEAR(rootTilt(), 0, 1e-3f);
}

TEST_F(HeroSwimFlyTest, LeavingTheWaterTakesTheTiltOffTheRootBone) {
    host::GameObject& pool = water(6);
    HeroCtrl& h = buildHero();
    lookDown(45);
    run(8);
    // Makes sure there is a tilt to take off, or the last check would prove nothing.
    ASSERT_GT(rootTilt(), 40);
    pool.transform().setPosition({100, 0, 0});
    step(2);
    ASSERT_EQ(h.baseState, BaseState::Base);
    EXPECT_NEAR(rootTilt(), 0, 1e-3f);
}

class HeroFlyTest : public HeroSwimFlyTest {
protected:
    void takeOff() { press(Key::Z); }
    // Taken off and clear of the ground.
    void airborne() {
        takeOff();
        // Half a second of climb carries the hero beyond the reach of the ground probe.
        run(0.5f);
        ASSERT_FALSE(ctrl().Grounded());
    }
};

TEST_F(HeroFlyTest, ZTakesOffUpwardWithoutGravity) {
    HeroCtrl& h = buildHero();
    takeOff();
    EXPECT_EQ(h.baseState, BaseState::Fly);
    EXPECT_EQ(animator().controller, flyC);
    EXPECT_FALSE(body().useGravity);
    EXPECT_NEAR(body().velocity().y, 5, 1e-3f);
    // From the first step in the air on, the flying drag holds the body back.
    step();
    EXPECT_FLOAT_EQ(body().drag, h.flyDrag);
    EXPECT_NEAR(body().velocity().y, dragged(5, h.flyDrag), 1e-3f);
}

TEST_F(HeroFlyTest, FliesAlongTheCameraAtFlySpeed) {
    HeroCtrl& h = buildHero();
    airborne();
    lookDown(-30); // looking up and ahead
    axis("Vertical", 1);
    step(2);
    const Vec3 vel = body().velocity();
    const Vec3 along = Quat::euler(-30, 0, 0) * Vec3::forward();
    // Full fly speed less one step of drag, since the input sets the velocity anew in each step.
    EXPECT_NEAR(vel.magnitude(), dragged(h.flySpeed, h.flyDrag), 1e-3f);
    EXPECT_NEAR(host::angle(vel, along), 0, 0.1f);
}

TEST_F(HeroFlyTest, WithoutInputTheFlightSlowsByDragAlone) {
    HeroCtrl& h = buildHero();
    takeOff();
    const float before = body().velocity().y;
    step(10);
    // Each step divides the speed by 1 + drag * 0.02. With a drag of 1, ten steps would leave
    // about 0.82 of it.
    EXPECT_NEAR(body().velocity().y, before * std::pow(1 / (1 + h.flyDrag * kStep), 10.0f), 1e-3f);
}

TEST_F(HeroFlyTest, ZAgainLandsTheFlightAndRestoresBaseDrag) {
    HeroCtrl& h = buildHero({.configure = [](HeroCtrl& c) { c.baseDrag = 0.2f; }});
    takeOff();
    run(0.5f);
    press(Key::Z);
    EXPECT_EQ(h.baseState, BaseState::Base);
    EXPECT_EQ(animator().controller, baseC);
    EXPECT_TRUE(body().useGravity);
    EXPECT_FLOAT_EQ(body().drag, 0.2f);
}

TEST_F(HeroFlyTest, WithoutTheBaseAssetZSwitchesGravityOnButKeepsFlying) {
    HeroCtrl& h = buildHero();
    takeOff();
    // Removed only after take-off; the asset is needed for the way back to Base.
    h.animCtrl.baseC = nullptr;
    run(0.5f);
    press(Key::Z);
    EXPECT_EQ(h.baseState, BaseState::Fly);
    EXPECT_TRUE(body().useGravity);
    EXPECT_FLOAT_EQ(body().drag, h.flyDrag);
}

TEST_F(HeroFlyTest, OnTheGroundHeldInputLaunchesUpwardAfterSixTenths) {
    HeroCtrl& h = buildHero();
    airborne();
    lookDown(90);
    axis("Vertical", 1);
    // Down to the ground, then the launch timer runs while the input is held.
    float top = 0;
    int groundedSteps = 0;
    // Flying down keeps the upward speed low, so passing 10 marks the launch; 200 steps cap the
    // wait.
    for (int i = 0; i < 200 && top < 10; ++i) {
        step();
        if (h.Grounded()) ++groundedSteps;
        top = std::max(top, body().velocity().y);
    }
    // 0.6 s at 0.02 s a step is 30 grounded steps, with two to spare for the steps around
    // touchdown and launch.
    EXPECT_GE(groundedSteps, 30);
    EXPECT_LE(groundedSteps, 32);
    // The launch speed is 22 times the timer, which first passes 0.6 at 0.62: 13.64 before drag.
    EXPECT_NEAR(top, dragged(22 * 0.62f, h.flyDrag), 0.5f);
    EXPECT_FLOAT_EQ(HeroCtrlAccess::groundTime(h), 0);
}

TEST_F(HeroFlyTest, OnTheGroundWithoutInputTheLaunchTimerStands) {
    HeroCtrl& h = buildHero();
    airborne();
    lookDown(90);
    axis("Vertical", 1);
    for (int i = 0; i < 100 && !h.Grounded(); ++i)
        step();
    ASSERT_TRUE(h.Grounded());
    clearAxis("Vertical");
    run(0.2f);
    const float timer = HeroCtrlAccess::groundTime(h);
    run(2);
    // Without input the timer neither runs on nor resets. Had it kept counting, these 2 s would
    // have passed 0.6 and launched the hero.
    EXPECT_FLOAT_EQ(HeroCtrlAccess::groundTime(h), timer);
    EXPECT_LT(position().y, 0.6f);
}

TEST_F(HeroFlyTest, FlyingIntoWaterSwimsAndLeavingItReturnsToBase) {
    // At z = 30 the pool begins at z = 20, out of the hero's reach until it is moved.
    host::GameObject& pool = water(3, {0, 0, 30});
    HeroCtrl& h = buildHero({.position = {0, 0, 0}});
    takeOff();
    pool.transform().setPosition({0, 1, 0});
    step(2);
    EXPECT_EQ(h.baseState, BaseState::Swim);
    pool.transform().setPosition({0, 1, 100});
    step(2);
    // Flight is not resumed: leaving water leads to Base whatever mode came before the swim.
    EXPECT_EQ(h.baseState, BaseState::Base);
}

} // namespace
