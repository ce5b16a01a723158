/*
 * Sets up the input bindings and the scene that the rig tests share. SetUp binds the axes and
 * buttons by name, then build() assembles the scene as JSON text, loads it and runs a frame. The
 * fixture's accessors look objects up by the paths written here, so build() has to come first, and
 * renaming an object means changing those paths too.
 */
#include "rig_fixture.h"

void RigTest::SetUp() {
    WorldTest::SetUp();
    using host::Key;
    // In an axis the first key is positive and the second negative; the mouse axes have no keys,
    // so tests set them by hand. The number after Fire1 and Fire2 is their mouse button.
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

// `camera` and `weapon` land inside a component's braces and `extra` in the object list, so each
// must be empty or start with a comma.
void RigTest::build(const std::string& extra, host::Vec3 at, const std::string& camera,
                    const std::string& weapon) {
    const std::string pos =
        "[" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) + "]";
    // The ground box is 1 thick and centred at y = -0.5, which puts its top at 0, where the player
    // stands by default. A clipMask of 1 covers layer 0 alone, leaving out the player's layer 20.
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
