// The first-person controller on a real floor: walking in each stance,
// turning with the view, jumping and the falling distance.
#include "rig_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using host::Key;
using host::Vec3;

namespace {

class FirstPersonControllerTest : public RigTest {
protected:
    // Reads the physics body rather than the controller, so the tests check the motion that
    // results and not the speed that was asked for.
    Vec3 velocity() { return player().getComponent<host::Rigidbody>()->velocity(); }
};

struct GaitCase {
    const char* name;
    std::vector<Key> keys; // pressed once before walking
    std::vector<Key> held;
    float speed;
};

class GaitTest : public FirstPersonControllerTest, public ::testing::WithParamInterface<GaitCase> {};

// Stance keys are tapped before walking because they toggle, while sprint has to stay down
// throughout. The half second beforehand lets the player settle on the floor.
TEST_P(GaitTest, WalksForwardAtTheSpeedOfItsStance) {
    build();
    seconds(0.5f);
    for (Key k : GetParam().keys)
        press(k);
    for (Key k : GetParam().held)
        hold(k);
    hold(Key::W);
    seconds(1);
    // The floor's friction takes a little of each step's speed.
    EXPECT_NEAR(velocity().z, GetParam().speed, 0.1f + GetParam().speed * 0.02f);
    EXPECT_NEAR(velocity().x, 0, 0.01f);
    EXPECT_TRUE(walker().moving);
    // Sprinting is expected exactly when the case's speed is the sprint speed, so the crouched
    // case with Shift held, at 2, must report false.
    EXPECT_EQ(walker().sprinting, GetParam().speed == walker().sprintSpeed);
    release(Key::W);
    seconds(1);
    EXPECT_NEAR(velocity().z, 0, 0.05f);
    EXPECT_FALSE(walker().moving);
}

INSTANTIATE_TEST_SUITE_P(
    Stances, GaitTest,
    ::testing::Values(GaitCase{"Walk", {}, {}, 4}, GaitCase{"Sprint", {}, {Key::LeftShift}, 7},
                      GaitCase{"Crouch", {Key::C}, {}, 2},
                      GaitCase{"CrouchedSprintStaysCrouched", {Key::C}, {Key::LeftShift}, 2},
                      GaitCase{"Prone", {Key::X}, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstPersonControllerTest, CrouchAndProneShrinkTheCapsuleAndToggleBack) {
    build();
    seconds(0.5f);
    press(Key::C);
    EXPECT_TRUE(walker().crouched);
    EXPECT_FLOAT_EQ(walker().capsuleHeight(), walker().crouchHeight);
    // Going prone clears the crouch, so the two stances never hold together here, and pressing X
    // again stands the player up instead of returning to the crouch.
    press(Key::X);
    EXPECT_TRUE(walker().prone);
    EXPECT_FALSE(walker().crouched);
    // Never shorter than its two end caps (radius 0.4).
    EXPECT_FLOAT_EQ(walker().capsuleHeight(), 0.8f);
    press(Key::X);
    EXPECT_FALSE(walker().prone);
    EXPECT_FLOAT_EQ(walker().capsuleHeight(), walker().standHeight);
    // With its centre at half its height, the capsule's bottom stays at the player's origin, so a
    // change of stance neither lifts the feet nor sinks them.
    EXPECT_FLOAT_EQ(player().getComponent<host::CapsuleCollider>()->center.y, walker().standHeight / 2);
}

TEST_F(FirstPersonControllerTest, TheViewsYawTurnsThePlayerAndItsWalk) {
    build();
    seconds(0.5f);
    // One frame of a 90 degree yaw turns forward from z to x, so the whole walking speed should
    // show up in x.
    world().input().setAxis("Mouse X", 90 / look().sensitivityX);
    step();
    world().input().clearAxis("Mouse X");
    hold(Key::W);
    seconds(1);
    EXPECT_NEAR(velocity().x, walker().walkSpeed, 0.1f);
    EXPECT_NEAR(velocity().z, 0, 0.1f);
}

TEST_F(FirstPersonControllerTest, AJumpRisesToItsHeightAndLandsWithTheFlagCleared) {
    build();
    seconds(0.5f);
    ASSERT_TRUE(walker().grounded);
    press(Key::Space);
    float top = 0;
    bool wasJumping = false;
    // 120 steps are 2 s, and a jump at 5 units a second lasts about 1.02 s, so the landing falls
    // inside the loop. The jumping flag is remembered in wasJumping because landing clears it.
    for (int i = 0; i < 120; ++i) {
        step();
        top = std::max(top, player().transform().position().y);
        wasJumping = wasJumping || walker().jumping;
    }
    EXPECT_TRUE(wasJumping);
    // v² / 2g for 5 units a second.
    EXPECT_NEAR(top, 25 / (2 * 9.81f), 0.1f);
    EXPECT_FALSE(walker().jumping);
    EXPECT_TRUE(walker().grounded);
    EXPECT_FLOAT_EQ(walker().fallingDistance, 0);
}

// The slabs' inner edges are at -0.15 and 0.15 and their tops at 2. A capsule of radius 0.4 is
// wider than the gap and rests on both edges, so the ground check has to look wider than its
// centre line. The jump confirms that the controller acts on being grounded.
TEST_F(FirstPersonControllerTest, AGapUnderTheMiddleOfTheCapsuleStillCountsAsGround) {
    // Two slabs 0.3 apart on a floor 2 below: a ray down the middle misses them.
    build(
        R"(, {"name": "Left", "position": [-2.15, 1.5, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
              {"name": "Right", "position": [2.15, 1.5, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]})",
        {0, 2, 0});
    seconds(0.5f);
    EXPECT_NEAR(player().transform().position().y, 2, 0.05f);
    EXPECT_TRUE(walker().grounded);
    press(Key::Space);
    step(10);
    EXPECT_GT(player().transform().position().y, 2.3f);
}

TEST_F(FirstPersonControllerTest, NoJumpInTheAir) {
    build("", {0, 6, 0});
    step(10);
    ASSERT_FALSE(walker().grounded);
    // Gravity alone makes the vertical speed more negative in one step, whereas an accepted jump
    // would turn it upward.
    const float vy = velocity().y;
    press(Key::Space);
    step();
    EXPECT_LT(velocity().y, vy);
    EXPECT_FALSE(walker().jumping);
}

TEST_F(FirstPersonControllerTest, TheFallingDistanceGrowsFromTheTopOfTheFallAndResetsOnLanding) {
    build("", {0, 5, 0});
    float most = 0;
    // The time limit keeps a player that never lands from hanging the test. The largest distance
    // is recorded on the way down because landing resets it, and the five steps afterwards leave
    // time for that reset.
    while (!walker().grounded && now() < 5) {
        step();
        most = std::max(most, walker().fallingDistance);
    }
    EXPECT_NEAR(most, 5, 0.25f);
    step(5);
    EXPECT_FLOAT_EQ(walker().fallingDistance, 0);
}

} // namespace
