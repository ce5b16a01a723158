#pragma once
// A player rig on a wide floor: the player object with its controller,
// state, sights and input; the camera pivot with mouse look and camera
// animations; the main camera with the rig camera; the weapon object with a
// rifle. Extra objects are appended to the scene; the player starts at `at`.
#include "camera/camera_control.h"
#include "host/physics.h"
#include "kits/shooter_rig/first_person_controller.h"
#include "kits/shooter_rig/mouse_look.h"
#include "kits/shooter_rig/player_state.h"
#include "kits/shooter_rig/player_weapon.h"
#include "kits/shooter_rig/player_weapons.h"
#include "kits/shooter_rig/sights_and_bob.h"
#include "support/world_fixture.h"

#include <string>

class RigTest : public testing_support::WorldTest {
protected:
    void SetUp() override;

public:
    void build(const std::string& extra = "", host::Vec3 at = {0, 0, 0}, const std::string& camera = "",
               const std::string& weapon = "");

    host::GameObject& player() { return object("Rig/Player"); }
    host::Transform& pivot() { return object("Rig/Camera Pivot").transform(); }
    host::Transform& camera() { return object("Rig/Camera Pivot/Main Camera").transform(); }
    CameraControl& cam() { return *object("Rig/Camera Pivot/Main Camera").getComponent<CameraControl>(); }
    FirstPersonController& walker() { return *player().getComponent<FirstPersonController>(); }
    MouseLook& look() { return *object("Rig/Camera Pivot").getComponent<MouseLook>(); }
    SightsAndBob& sights() { return *player().getComponent<SightsAndBob>(); }
    PlayerWeapon& rifle() {
        return *object("Rig/Camera Pivot/Main Camera/Weapons/Rifle").getComponent<PlayerWeapon>();
    }
    // Narrowed to float so that it can be compared with, and assigned to, the components' float
    // time stamps.
    float now() { return static_cast<float>(world().time().time()); }

    // The key is down for the given number of frames, and the release is not followed by a step.
    // Components see the key up on the next frame the test runs.
    void press(host::Key k, int frames = 1) {
        world().input().keyDown(k);
        step(frames);
        world().input().keyUp(k);
    }
    // Neither hold nor release runs a frame. The change takes effect with the next step, and a
    // held key stays down until it is released.
    void hold(host::Key k) { world().input().keyDown(k); }
    void release(host::Key k) { world().input().keyUp(k); }
    // Frames at the runner's rate, 60 a second.
    void seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
};
