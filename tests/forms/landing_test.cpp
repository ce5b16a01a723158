#include "walker_fixture.h"

// The physics world leaves a body resting on the floor at a vertical speed of
// exactly 0; the character must count that as standing, not as rising.
TEST_F(WalkerTest, AfterALandingTheCharacterWalksOnWithinAFewFrames) {
    build(VehicleGameControl::kKeyboard);
    step(20); // the animator settles in "Grounded"
    ASSERT_TRUE(character().m_IsGrounded);
    // How long a walk from standing takes to cover 0.2 units: the yardstick for walking on after the landing.
    const auto framesToWalk = [&] {
        const host::Vec3 from = robot().transform().position();
        world().input().keyDown(host::Key::W);
        int frames = 0;
        while (host::distance(robot().transform().position(), from) < 0.2f && frames < 60) {
            step();
            ++frames;
        }
        world().input().keyUp(host::Key::W);
        return frames;
    };
    const int fromStanding = framesToWalk();
    step(60); // stand still again
    world().input().keyDown(host::Key::Space);
    step();
    world().input().keyUp(host::Key::Space);
    for (int i = 0; i < 3 && character().m_IsGrounded; ++i)
        step();
    int airborne = 0;
    while (!character().m_IsGrounded && airborne < 180) {
        step();
        ++airborne;
    }
    ASSERT_GT(airborne, 10) << "the jump left the ground";
    ASSERT_LT(airborne, 180) << "the character found the ground again";
    const float peakTime = 12.0f / (2 * 9.81f); // jump power against doubled gravity
    EXPECT_LT(airborne, static_cast<int>(2 * peakTime * 60) + 12) << "grounded soon after touching down";

    EXPECT_LE(framesToWalk(), fromStanding + 3) << "walks on from where it landed as from standing";
    EXPECT_TRUE(character().m_IsGrounded);
}
