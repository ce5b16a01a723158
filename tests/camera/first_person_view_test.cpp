// The first-person view: head bob, lean, and the gun's dip after landing.
#include "rig_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using host::Key;
using host::Vec3;

namespace {

class FirstPersonViewTest : public RigTest {};

// Highest minus lowest camera height over `frames` frames.
float heightSpread(RigTest& t, int frames) {
    // The limits start far outside the heights these tests use, so the first sample replaces both.
    // Each frame is stepped before it is read, which leaves the height at the moment of the call
    // out of the spread.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < frames; ++i) {
        t.step();
        lo = std::min(lo, t.camera().position().y);
        hi = std::max(hi, t.camera().position().y);
    }
    return hi - lo;
}

TEST_F(FirstPersonViewTest, TheHeadBobsWhileWalkingAndRestsWhileStanding) {
    build();
    seconds(1);
    // Sixty frames are one second. The bound allows 2 mm of drift at rest, while the walking check
    // below asks for more than 30 mm, so a faint bob cannot satisfy both.
    EXPECT_LT(heightSpread(*this, 60), 0.002f);
    EXPECT_NEAR(camera().position().y, walker().headHeight, 0.01f);
    hold(Key::W);
    seconds(0.5f);
    EXPECT_GT(heightSpread(*this, 90), 0.03f);
    release(Key::W);
    seconds(1.5f);
    EXPECT_LT(heightSpread(*this, 60), 0.002f);
}

TEST_F(FirstPersonViewTest, CrouchingLowersTheHeadSmoothly) {
    build();
    seconds(1);
    press(Key::C);
    // press has run a single frame by now, so a head still 0.2 above its crouched height shows
    // that the drop is spread over time rather than made in one jump.
    EXPECT_GT(camera().position().y, walker().crouchHeadHeight + 0.2f);
    seconds(1);
    EXPECT_NEAR(camera().position().y, walker().crouchHeadHeight, 0.01f);
}

TEST_F(FirstPersonViewTest, LeaningMovesTheViewSidewaysAndRollsItTheSameWay) {
    build();
    seconds(1);
    hold(Key::R);
    seconds(1);
    EXPECT_FLOAT_EQ(walker().leanAmt, 1);
    const host::Transform& body = player().transform();
    // The offset is measured from the body and projected on its right axis, so the check holds
    // wherever the body stands and whichever way it faces.
    const Vec3 fromBody = camera().position() - body.position();
    EXPECT_NEAR(dot(fromBody, body.right()), walker().leanDistance, 0.01f);
    // The view's up tips toward the lean.
    EXPECT_GT(dot(camera().up(), body.right()), 0.03f);
    // NPCs aim at the lean object, which moves with the head.
    EXPECT_NEAR(object("Rig/Player/Lean").transform().localPosition().x, walker().leanDistance, 1e-4f);
    release(Key::R);
    seconds(2);
    EXPECT_NEAR(dot(camera().position() - body.position(), body.right()), 0, 0.01f);
    EXPECT_NEAR(dot(camera().up(), body.right()), 0, 0.005f);
}

// Every frame's landing dip from the first frame on the ground after a fall from `height`.
std::vector<float> dipAfterFall(RigTest& t, bool instantMove, std::vector<float>* gun) {
    t.build("", {0, 4, 0});
    // Being grounded is not enough: fallingDistance must also be back at 0 before the recording
    // starts. The limit of 300 frames, five seconds, keeps a fall that never ends from hanging the
    // test.
    for (int i = 0; i < 300 && !(t.walker().grounded && t.walker().fallingDistance == 0); ++i)
        t.step();
    // This stamp marks the current moment as an instant move. It is set after the landing, so the
    // fall itself is the same in both variants.
    if (instantMove) t.cam().movingTime = t.now();
    std::vector<float> dip;
    // Thirty frames are 0.5 s, longer than the 0.35 s dip, so the last sample lies past its end.
    for (int i = 0; i < 30; ++i) {
        t.step();
        dip.push_back(t.cam().landValue);
        gun->push_back(t.sights().gunJumpAmt);
    }
    return dip;
}

TEST_F(FirstPersonViewTest, ALandingDipsTheGunDownAndBackOverALandTime) {
    std::vector<float> gun;
    const std::vector<float> dip = dipAfterFall(*this, false, &gun);
    const auto lowest = std::min_element(dip.begin(), dip.end());
    EXPECT_NEAR(*lowest, -0.175f, 0.02f);
    // The bottom lies halfway through the 0.35 s dip.
    EXPECT_NEAR(static_cast<float>(lowest - dip.begin()) / 60, 0.175f, 0.05f);
    EXPECT_FLOAT_EQ(dip.back(), 0);
    // The gun takes 0.3 of the view's dip: 0.175 * 0.3 is about 0.053 downward.
    EXPECT_NEAR(*std::min_element(gun.begin(), gun.end()), -0.175f * 0.3f, 0.006f);
}

TEST_F(FirstPersonViewTest, RightAfterAnInstantMoveTheGunDoesNotDip) {
    std::vector<float> gun;
    const std::vector<float> dip = dipAfterFall(*this, true, &gun);
    // The view must still dip here. Without this check the test would also pass if no landing had
    // happened at all.
    EXPECT_LT(*std::min_element(dip.begin(), dip.end()), -0.1f);
    for (float g : gun)
        EXPECT_FLOAT_EQ(g, 0);
}

TEST_F(FirstPersonViewTest, RightAfterAnInstantMoveTheViewFollowsWithoutSmoothing) {
    build();
    seconds(1);
    cam().movingTime = now();
    // Ten units in one frame is far more than a smoothed camera would cover, so matching x after a
    // single step means the smoothing was skipped.
    player().transform().setPosition({10, 0, 0});
    step();
    EXPECT_NEAR(camera().position().x, 10, 1e-3f);
}

} // namespace
