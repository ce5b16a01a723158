/*
 * Drives the walking form by stick and keys and checks its move, crouch, jump and floor cubes.
 * Each test builds a world in keyboard or on-screen mode, sets axes or holds keys, steps some
 * frames, and reads the control's request, the character's state and the animator's "Forward".
 * Tests with several cases call SetUp again for each, so that position, input and log start
 * afresh.
 */
#include "engine/engine.h"
#include "host/log.h"
#include "walker_fixture.h"

TEST_F(WalkerTest, ADiagonalStickIsNormalisedAndLeftShiftHalvesTheMove) {
    struct Case {
        const char* what;
        float h, v;
        bool shift;
        float forward; // where "Forward" settles
    } cases[] = {
        {"full forward", 0, 1, false, 1.0f},
        {"forward and right at once", 1, 1, false, 1.0f},
        {"walking", 0, 1, true, 0.5f},
    };
    for (const Case& c : cases) {
        SetUp();
        build(VehicleGameControl::kOnScreen);
        world().input().setAxis("HorizontalJoystick", c.h);
        world().input().setAxis("VerticalJoystick", c.v);
        if (c.shift) world().input().keyDown(host::Key::LeftShift);
        step(1);
        // A diagonal of (1, 1) is 1.41 long, or 0.71 when halved, so these first-frame bounds lie
        // just above the raw values. That the move is brought down to length 1 shows in the
        // settled "Forward" below.
        EXPECT_LE(control().m_Move.magnitude(), c.shift ? 0.75f : 1.5f) << c.what;
        step(120);
        EXPECT_NEAR(forward(), c.forward, 0.06f) << c.what;
        // The robot starts at the origin, so this asks for more than 1 unit of travel.
        EXPECT_GT(robot().transform().position().sqrMagnitude(), 1.0f) << c.what << ": root motion moved it";
    }
}

TEST_F(WalkerTest, WithoutACameraTheControlsUseWorldAxesAfterAWarning) {
    build(VehicleGameControl::kKeyboard);
    bool warned = false;
    for (const auto& e : engine().log().entries())
        warned = warned ||
                 (e.level == host::LogLevel::Warning && e.text.starts_with("Warning: no main camera found."));
    EXPECT_TRUE(warned);
    world().input().keyDown(host::Key::D);
    step(30);
    // D is the positive side of the horizontal axis, which is world +X when no camera turns it.
    EXPECT_GT(control().m_Move.x, 0.5f);
}

TEST_F(WalkerTest, TheMoveFollowsTheCamera) {
    build(VehicleGameControl::kKeyboard, "", true); // the camera looks along +X
    world().input().keyDown(host::Key::W);
    step(30);
    // W would give (0, 0, 1) on world axes; the camera's quarter turn makes it (1, 0, 0).
    EXPECT_NEAR(control().m_Move.x, 1.0f, 0.05f);
    EXPECT_NEAR(control().m_Move.z, 0.0f, 0.05f);
}

TEST_F(WalkerTest, AJumpLeavesTheGroundButNotWhileCrouching) {
    build(VehicleGameControl::kKeyboard);
    world().input().keyDown(host::Key::C);
    step(3);
    EXPECT_TRUE(character().m_Crouching);
    world().input().keyDown(host::Key::Space);
    step();
    world().input().keyUp(host::Key::Space);
    step(5);
    // The refused jump must also be cleared, or it would go off as soon as the character stands
    // up.
    EXPECT_FALSE(control().m_Jump) << "consumed";
    EXPECT_TRUE(character().m_IsGrounded);
    world().input().keyUp(host::Key::C);
    // Gives the character time to stand up before the second try, which is the same key press
    // without the crouch.
    step(3);
    world().input().keyDown(host::Key::Space);
    step();
    world().input().keyUp(host::Key::Space);
    step(5);
    EXPECT_FALSE(character().m_IsGrounded);
    EXPECT_GT(robot().transform().position().y, 0.3f);
}

TEST_F(WalkerTest, ALowCeilingKeepsTheCharacterCrouched) {
    // The box is 0.2 thick around y = 1.9, so its underside is at 1.8, lower than the 2 units of
    // the standing capsule.
    build(
        VehicleGameControl::kKeyboard,
        R"(,{"name": "Ceiling", "position": [0, 1.9, 0], "components": [{"type": "BoxCollider", "size": [4, 0.2, 4]}]})");
    world().input().keyDown(host::Key::C);
    step(5);
    EXPECT_TRUE(character().m_Crouching);
    world().input().keyUp(host::Key::C);
    step(10);
    EXPECT_TRUE(character().m_Crouching) << "held down by the ceiling";
    // With the key already up, the ceiling is the one thing left that holds the character down, so
    // removing it must let it stand.
    object("Ceiling").setActive(false);
    step(3);
    EXPECT_FALSE(character().m_Crouching);
}

TEST_F(WalkerTest, FloorCubesFollowOnScreenJumpsOnly) {
    struct Case {
        int mode;
        bool cube;
    } cases[] = {{VehicleGameControl::kOnScreen, true}, {VehicleGameControl::kKeyboard, false}};
    for (const Case& c : cases) {
        SetUp();
        build(c.mode);
        const host::Vec3 takeOff = robot().transform().position();
        // Both kinds of jump are requested in each case, so the mode alone decides whether a cube
        // appears.
        VehicleGameControl::instance()->pressJump();
        world().input().keyDown(host::Key::Space);
        step();
        world().input().keyUp(host::Key::Space);
        int cubes = 0;
        for (int i = 0; i < 25; ++i) {
            step();
            // The scene's own cube starts inactive, so an active root of that name means one has
            // been put in place.
            for (host::GameObject* r : world().roots())
                cubes += r->name() == "Cube" && r->activeSelf() ? 1 : 0;
            if (cubes) break;
        }
        EXPECT_EQ(cubes > 0, c.cube) << "mode " << c.mode;
        // Without a cube there is no landing on one to check.
        if (!c.cube) continue;
        EXPECT_TRUE(engine().log().contains("jump Started "));
        // With 12 of jump power against doubled gravity a flight takes about 2 x 12 / 19.62 = 1.22
        // s; 120 frames are 2 s.
        step(120); // lands back on the cube
        EXPECT_TRUE(engine().log().contains("Entered"));
        EXPECT_TRUE(object("Crack").activeSelf());
        EXPECT_LT(host::distance(object("Crack").transform().position(), takeOff), 1.0f);
    }
}
