// The rig camera's views: the toggle's tap and hold, the orbit's zoom, the
// entry distances, and the angle clamp.
#include "kits/shooter_rig/third_person_body.h"
#include "rig_fixture.h"

#include <gtest/gtest.h>

using host::Key;

namespace {

// SetUp leaves the rig in first person, one second in, so each test has to tap T itself to reach
// third person.
class CameraViewTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        build();
        seconds(1); // past the level's first second
    }
    // The axis is held for exactly one frame and then cleared; left set, it would zoom again on
    // each later step.
    void scroll(float amount) {
        world().input().setAxis("Mouse Scroll Wheel", amount);
        step();
        world().input().clearAxis("Mouse Scroll Wheel");
    }
};

// 725 has to lose two turns to give 5; after a single one, 365 would clamp to 360. -30 must stay
// negative: wrapped up to 330 it would clamp to 85 instead of -25.
TEST(CameraClampAngle, WrapsByATurnKeepingTheSignThenClamps) {
    struct Case {
        float angle, min, max, want;
    };
    for (const Case& c : {Case{370, -25, 85, 10}, Case{-30, -25, 85, -25}, Case{-370, -360, 360, -10},
                          Case{725, -360, 360, 5}, Case{100, -25, 85, 85}})
        EXPECT_FLOAT_EQ(CameraControl::ClampAngle(c.angle, c.min, c.max), c.want) << c.angle;
}

// The two directions differ: going out happens on the press, while coming back takes time, with
// tpSwitching set until the view is at the head again.
TEST_F(CameraViewTest, ATapInFirstPersonSwitchesAtOnceAndATapInThirdZoomsBackIn) {
    auto& body = *player().addComponent<ThirdPersonBody>();
    cam().PlayerCharacterComponent = &body;
    ASSERT_FALSE(cam().thirdPersonActive);
    press(Key::T);
    EXPECT_TRUE(cam().thirdPersonActive);
    step();
    EXPECT_FALSE(cam().tpSwitching); // the press itself was the switch
    seconds(2);

    // The clock is near 3.1 s here: one second from SetUp, two above and a few frames. The body's
    // time checked below must therefore be later than this tap.
    press(Key::T);
    // press() lets the key go after its own frame, so this step is the first in which the camera
    // can see the release.
    step();
    EXPECT_TRUE(cam().tpSwitching);
    EXPECT_TRUE(cam().thirdPersonActive);
    seconds(2);
    EXPECT_FALSE(cam().thirdPersonActive);
    EXPECT_FALSE(cam().tpSwitching);
    EXPECT_FLOAT_EQ(cam().zoomDistance, 0);
    // The body was told when the view came back, well after the tap.
    EXPECT_GT(body.firstPersonTime, 3.2f);
    EXPECT_LT(body.firstPersonTime, now());
    // Back at the head.
    EXPECT_NEAR(camera().position().y, walker().headHeight, 0.05f);
}

// The first tap enters third person; the second press is the hold. Six frames are 0.1 s, short of
// the 0.2 s limit, and sixty more pass it.
TEST_F(CameraViewTest, HoldingTheToggleOrbitsFreelyAndNeverSwitches) {
    press(Key::T);
    seconds(1);
    hold(Key::T);
    step(6);
    EXPECT_FALSE(cam().rotating); // not before 0.2 s
    step(60);
    EXPECT_TRUE(cam().rotating);
    release(Key::T);
    // A tap's release would have set tpSwitching by now, so these frames show that a long hold
    // does not count as one.
    step(3);
    EXPECT_FALSE(cam().rotating);
    EXPECT_TRUE(cam().thirdPersonActive);
    EXPECT_FALSE(cam().tpSwitching);
}

// Four taps a second apart; the second would start the way back to first person if that were
// allowed. The last wait is long enough for such a switch to finish and be noticed.
TEST_F(CameraViewTest, WithoutFirstPersonAllowedTapsStayInThirdPerson) {
    cam().allowFirstPerson = false;
    press(Key::T);
    for (int i = 0; i < 3; ++i) {
        seconds(1);
        press(Key::T);
    }
    seconds(2);
    EXPECT_TRUE(cam().thirdPersonActive);
    EXPECT_FALSE(cam().tpSwitching);
}

TEST_F(CameraViewTest, WithoutThirdPersonAllowedTheToggleDoesNothing) {
    cam().allowThirdPerson = false;
    press(Key::T);
    seconds(1);
    EXPECT_FALSE(cam().thirdPersonActive);
}

// Scrolling forward brings the camera nearer. 6.5 - 5 = 1.5; the next step would give -3.5 and
// stops at 1.45; three back would give 16.45 and stop at 10; 0.4 forward takes off 2 and leaves 8.
TEST_F(CameraViewTest, ScrollWhileHoldingZoomsFiveUnitsAStepWithinTheLimits) {
    press(Key::T);
    seconds(1);
    EXPECT_FLOAT_EQ(cam().zoomDistance, 6.5f);
    scroll(1); // not held: no zoom
    EXPECT_FLOAT_EQ(cam().zoomDistance, 6.5f);

    hold(Key::T);
    // Half a second is past the hold limit, so the scroll steps below are read as zoom.
    seconds(0.5f);
    ASSERT_TRUE(cam().rotating);
    scroll(1);
    EXPECT_FLOAT_EQ(cam().zoomDistance, 1.5f);
    scroll(1);
    EXPECT_FLOAT_EQ(cam().zoomDistance, 1.45f);
    scroll(-3);
    EXPECT_FLOAT_EQ(cam().zoomDistance, 10);
    scroll(0.4f);
    EXPECT_FLOAT_EQ(cam().zoomDistance, 8);
    release(Key::T);
    seconds(3);
    EXPECT_NEAR(cam().smoothedDistance, 8, 0.05f);
}

TEST_F(CameraViewTest, AnIdlePlayerIsOrbitedAndTurnsToTheViewOnceItMoves) {
    press(Key::T);
    seconds(1);
    // Dividing by the sensitivity makes this one frame of mouse movement a quarter turn to the
    // right.
    world().input().setAxis("Mouse X", 90 / look().sensitivityX);
    step();
    world().input().clearAxis("Mouse X");
    seconds(2);
    EXPECT_TRUE(cam().idleRotating);
    EXPECT_TRUE(look().idleOrbit);
    // The camera went round to the player's left; the player still faces ahead.
    EXPECT_LT(camera().position().x - player().transform().position().x, -5);
    EXPECT_NEAR(dot(player().transform().forward(), host::Vec3::forward()), 1, 1e-3f);

    // Walking follows the view, which now looks along +x, so the player must turn from +z to +x
    // within five frames and then gain ground in x.
    hold(Key::W);
    step(5);
    EXPECT_FALSE(cam().idleRotating);
    EXPECT_TRUE(cam().angleState);
    EXPECT_NEAR(dot(player().transform().forward(), host::Vec3::right()), 1, 1e-2f);
    seconds(1);
    EXPECT_GT(player().transform().position().x, 2);
}

// previousZoomDist keeps the 6.5 while the aim holds the zoom at minZoom, and the release puts it
// back. Mouse button 1 is bound to Fire2 in RigTest::SetUp.
TEST_F(CameraViewTest, AimingShortensTheOrbitAndRestoresItAfter) {
    press(Key::T);
    seconds(1);
    world().input().mouseDown(1);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(cam().zoomDistance, cam().minZoom);
    EXPECT_FLOAT_EQ(cam().previousZoomDist, 6.5f);
    world().input().mouseUp(1);
    step(2);
    EXPECT_FLOAT_EQ(cam().zoomDistance, 6.5f);
}

// tpScopeState marks that the aim, and not a tap, left third person, which is what brings the view
// back on release.
TEST_F(CameraViewTest, AWeaponAimedInFirstPersonLeavesThirdPersonWhileAiming) {
    rifle().aimInFirstPerson = true;
    press(Key::T);
    seconds(1);
    world().input().mouseDown(1);
    step(2);
    EXPECT_FALSE(cam().thirdPersonActive);
    EXPECT_TRUE(cam().tpScopeState);
    world().input().mouseUp(1);
    step(2);
    EXPECT_TRUE(cam().thirdPersonActive);
    EXPECT_FALSE(cam().tpScopeState);
}

// `start` is the camera distance the entry begins from, before its first easing step.
struct EntryCase {
    const char* name;
    bool sprinting;
    float start;
};

class CameraEntryTest : public CameraViewTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(CameraEntryTest, EntryStartsNearTheHeadAndEasesOutToTwoThirdsOfTheFarthestZoom) {
    if (GetParam().sprinting) {
        hold(Key::W);
        hold(Key::LeftShift);
        seconds(0.5f);
        ASSERT_TRUE(walker().sprinting);
    }
    // One easing step covers 9/60 = 0.15 of the way to 6.5: from 0.45 that gives 1.3575, from 0.3
    // it gives 1.23.
    press(Key::T);
    // The entry frame already eases once from its start.
    EXPECT_FLOAT_EQ(cam().smoothedDistance, host::lerp(GetParam().start, 6.5f, 9.0f / 60));
    EXPECT_FLOAT_EQ(cam().zoomDistance, 6.5f);
    release(Key::W);
    release(Key::LeftShift);
    seconds(2);
    EXPECT_NEAR(cam().smoothedDistance, 6.5f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Entry, CameraEntryTest,
                         ::testing::Values(EntryCase{"Walking", false, 0.45f},
                                           EntryCase{"Sprinting", true, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player is moved by hand while time stands still, and the comparison is exact, so even a
// slight follow fails.
TEST_F(CameraViewTest, APausedGameLeavesTheCameraWhereItIs) {
    const host::Vec3 before = camera().position();
    world().time().setTimeScale(0);
    player().transform().setPosition({3, 0, 3});
    step(10);
    EXPECT_EQ(camera().position(), before);
}

// Derives from RigTest directly, so the test builds the scene itself.
class IncompleteRigTest : public RigTest {};

TEST_F(IncompleteRigTest, ACameraWithoutItsPlayerSaysSoOnceAndStaysPut) {
    build();
    auto& broken = world().createObject("Broken Camera", &pivot());
    broken.transform().setLocalPosition({0, 5, 0});
    // No playerObj is given. Sixty frames follow, so an error logged per frame would count about
    // 60 and not 1.
    broken.addComponent<CameraControl>();
    seconds(1);
    int errors = 0;
    for (const auto& e : log().entries())
        errors += e.level == host::LogLevel::Error && e.text.find("Broken Camera") != std::string::npos;
    EXPECT_EQ(errors, 1);
    EXPECT_FLOAT_EQ(broken.transform().localPosition().y, 5);
}

} // namespace
