/*
 * Sets up a physical character that can be walked by test input. SetUp registers a two-state
 * animator controller and the key bindings, and build() then loads the scene that uses them and
 * lets the robot come to rest. Input reaches the robot through its control component, the
 * character sets the animator's parameters, and the root motion of the "Grounded" state carries
 * the body forward. The accessors read each of these stages, and need build() to have run.
 */
#pragma once
// A walking form on a floor, with the game control and a locomotion
// controller, ready to be driven by axes and keys.
#include "engine/engine.h"
#include "forms/third_person_user_control.h"
#include "host/animator_controller.h"
#include "kits/vehicle/vehicle_game_control.h"
#include "support/world_fixture.h"

#include <string>

class WalkerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        host::AnimatorControllerDefinition def;
        def.parameters = {
            {"Forward", host::AnimatorParameterType::Float}, {"Turn", host::AnimatorParameterType::Float},
            {"Jump", host::AnimatorParameterType::Float},    {"JumpLeg", host::AnimatorParameterType::Float},
            {"Crouch", host::AnimatorParameterType::Bool},   {"OnGround", host::AnimatorParameterType::Bool}};
        host::AnimatorState grounded;
        grounded.name = "Grounded";
        grounded.loop = true;
        // The clip's 4 units a second are multiplied by "Forward", so a "Forward" of 0.5 walks at
        // 2 units a second and 0 stands still.
        grounded.rootMotion.velocity = {0, 0, 4};
        grounded.rootMotion.velocityScale = "Forward";
        host::AnimatorState air;
        air.name = "Airborne";
        air.loop = true;
        host::AnimatorLayer base;
        base.name = "Base Layer";
        base.defaultState = "Grounded";
        base.states = {grounded, air};
        host::AnimatorTransition up;
        up.from = "Grounded";
        up.to = "Airborne";
        // The two transitions test the same flag in opposite senses, so the animator follows
        // "OnGround" both ways and neither state can trap it.
        up.conditions = {{"OnGround", host::AnimatorConditionMode::IfNot, 0}};
        up.duration = 0.1f;
        // Copied to share the 0.1 s blend; both ends and the condition are replaced below.
        host::AnimatorTransition down = up;
        down.from = "Airborne";
        down.to = "Grounded";
        down.conditions = {{"OnGround", host::AnimatorConditionMode::If, 0}};
        base.transitions = {up, down};
        def.layers = {base};
        engine().assets().add<host::AnimatorController>("walker", def);
        // In each axis the first key is the positive side, so D and W give +1, A and S give -1.
        // The on-screen stick has axes of its own, which tests set directly.
        world().input().configure(
            {{{"Horizontal", host::Key::D, host::Key::A}, {"Vertical", host::Key::W, host::Key::S}},
             {{"Jump", {host::Key::Space}}}});
    }

    // mode 1 keyboard, 2 on-screen; extra objects are appended to the scene.
    void build(int mode, const std::string& extra = "", bool camera = false) {
        // The floor box is centred at y = -0.5 and 1 thick, so its top is at 0. The capsule, 2
        // high around y = 1, ends at 0 too, so the robot starts out standing on the floor. "Crack"
        // and "Cube" start inactive, so a test can tell when they have been used.
        load(R"({"name": "walk", "objects": [
            {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [100, 1, 100]}]},
            {"name": "Control", "components": [{"type": "VehicleGameControl", "controlMode": )" +
             std::to_string(mode) + R"(}]},)" +
             (camera ? R"({"name": "Cam", "tag": "MainCamera", "rotation": [0, 90, 0]},)" : "") + R"(
            {"name": "Crack", "active": false},
            {"name": "Cube", "tag": "floor cube", "active": false,
             "components": [{"type": "BoxCollider", "size": [1, 0.2, 1], "isTrigger": true}]},
            {"name": "Robot", "tag": "Player", "components": [
                {"type": "Rigidbody"},
                {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.5, "height": 2},
                {"type": "Animator", "controller": "walker"},
                {"type": "ThirdPersonCharacter", "m_GroundCheckDistance": 0.3},
                {"type": "ThirdPersonUserControl", "F": true, "FloorCube": "Cube", "CrackEffect": "Crack"}]})" +
             extra + "]}");
        step(10); // settle on the floor
    }

    host::GameObject& robot() { return object("Robot"); }
    // Both components are required to exist; the scene from build() puts them on the robot.
    ThirdPersonCharacter& character() { return *robot().getComponent<ThirdPersonCharacter>(); }
    ThirdPersonUserControl& control() { return *robot().getComponent<ThirdPersonUserControl>(); }
    float forward() { return robot().getComponent<host::Animator>()->getFloat("Forward"); }
};
