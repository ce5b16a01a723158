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
    void SetUp() override {
        WorldTest::SetUp();
        using host::Key;
        world().input().configure({{{"Horizontal", Key::D, Key::A},
                                    {"Vertical", Key::W, Key::S},
                                    {"Mouse X"},
                                    {"Mouse Y"},
                                    {"Mouse Scroll Wheel"}},
                                   {{"Jump", {Key::Space}},
                                    {"Fire1", {Key::LeftControl}, 0},
                                    {"Fire2", {Key::LeftAlt}, 1},
                                    {"Use", {Key::E}},
                                    {"Toggle Camera", {Key::T}},
                                    {"Sprint", {Key::LeftShift}},
                                    {"Crouch", {Key::C}},
                                    {"Prone", {Key::X}},
                                    {"Lean Left", {Key::Q}},
                                    {"Lean Right", {Key::R}}}});
    }

public:
    void build(const std::string& extra = "", host::Vec3 at = {0, 0, 0}, const std::string& camera = "",
               const std::string& weapon = "") {
        const std::string pos =
            "[" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + "]";
        load(R"({"name": "rig", "objects": [
            {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [400, 1, 400]}]},
            {"name": "Rig", "children": [
              {"name": "Player", "tag": "Player", "layer": 20, "position": )" +
             pos + R"(, "components": [
                {"type": "Rigidbody"},
                {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 2},
                {"type": "RigInput"},
                {"type": "PlayerState", "weaponObj": "Rig/Camera Pivot/Main Camera/Weapons"},
                {"type": "FirstPersonController", "mainObj": "Rig", "leanObj": "Rig/Player/Lean",
                 "leanCol": "Rig/Player/Lean", "mouseLook": "Rig/Camera Pivot"},
                {"type": "SightsAndBob"}],
               "children": [{"name": "Lean", "layer": 20, "position": [0, 1.6, 0],
                             "components": [{"type": "SphereCollider", "radius": 0.2, "isTrigger": true}]}]},
              {"name": "Camera Pivot", "components": [
                {"type": "MouseLook", "playerObj": "Rig/Player"},
                {"type": "CamAndWeaponAnims", "playerObj": "Rig/Player"}],
               "children": [{"name": "Main Camera", "tag": "MainCamera", "components": [
                  {"type": "CameraControl", "playerObj": "Rig/Player", "clipMask": 1, "offset": [0, 1.2])" +
             camera + R"(}],
                 "children": [{"name": "Weapons", "components": [
                    {"type": "GunSway", "playerObj": "Rig/Player"},
                    {"type": "PlayerWeapons", "playerObj": "Rig/Player",
                     "weapons": ["Rig/Camera Pivot/Main Camera/Weapons/Rifle"]}],
                   "children": [{"name": "Rifle", "components": [{"type": "PlayerWeapon")" +
             weapon + R"(}]}]}]}]}]})" + extra + "]}");
        step();
    }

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
    float now() { return static_cast<float>(world().time().time()); }

    void press(host::Key k, int frames = 1) {
        world().input().keyDown(k);
        step(frames);
        world().input().keyUp(k);
    }
    void hold(host::Key k) { world().input().keyDown(k); }
    void release(host::Key k) { world().input().keyUp(k); }
    // Frames at the runner's rate, 60 a second.
    void seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
};
