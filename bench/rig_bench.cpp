// One frame of the player rig: walking in first person, and orbiting in third
// person with a wall between player and camera (a sphere cast every frame),
// beside the same floor and player body with no rig components.
#include "engine/engine.h"
#include "host/input.h"
#include "host/world.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Loads a small JSON scene into an engine, plays scripted input until the player is walking, and
// then times single engine steps. The player object is passed in as text, so the cases share
// floor, wall and input and differ only in that object and the camera mode. References inside the
// rig are full paths from its root, so renaming or moving an object means changing each path that
// runs through it.
const char* const kRig = R"(
  {"name": "Rig", "children": [
    {"name": "Player", "tag": "Player", "layer": 20, "components": [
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
        {"type": "CameraControl", "playerObj": "Rig/Player", "clipMask": 1, "offset": [0.5, 1.2]}],
       "children": [{"name": "Weapons", "components": [
          {"type": "GunSway", "playerObj": "Rig/Player"},
          {"type": "PlayerWeapons", "playerObj": "Rig/Player",
           "weapons": ["Rig/Camera Pivot/Main Camera/Weapons/Rifle"]}],
         "children": [{"name": "Rifle", "components": [{"type": "PlayerWeapon"}]}]}]}]}]})";

const char* const kBodyOnly = R"(
  {"name": "Player", "tag": "Player", "layer": 20, "components": [
    {"type": "Rigidbody", "constraints": 112},
    {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 2}]})";

struct Scene {
    engine::Engine engine{engine::EngineOptions{}};

    Scene(const char* player, bool thirdPerson) {
        host::World& w = engine.world();
        using host::Key;
        // Bound before the scene loads, so the axes and the toggle exist from the first step.
        w.input().configure({{{"Horizontal", Key::D, Key::A},
                              {"Vertical", Key::W, Key::S},
                              {"Mouse X"},
                              {"Mouse Y"},
                              {"Mouse Scroll Wheel"}},
                             {{"Toggle Camera", {Key::T}}}});
        // The player text is spliced in after the trailing comma and the closing brackets follow
        // it, so it has to be exactly one JSON object. The wall spans z -4 to -3, behind a player
        // at the origin, and the ground's top is at y 0.
        engine.loadJson(std::string(R"({"name": "bench", "objects": [
            {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [400, 1, 400]}]},
            {"name": "Wall", "position": [0, 1.5, -3.5], "components": [{"type": "BoxCollider", "size": [6, 4, 1]}]},)") +
                        player + "]}");
        // Lets the body come to rest on the ground before any key is pressed.
        engine.step(60);
        if (thirdPerson) {
            w.input().keyDown(Key::T);
            // A step between key down and key up lets a frame see the press; the 120 steps after
            // it give the camera time to settle.
            engine.step();
            w.input().keyUp(Key::T);
            engine.step(120);
        }
        // Walking in circles keeps the controller, the bob and the follow busy.
        w.input().keyDown(Key::W);
        w.input().setAxis("Mouse X", 0.5f);
        engine.step(30);
    }
};

void run(benchmark::State& state, const char* player, bool thirdPerson) {
    // Construction, including the warm-up steps, happens before timing starts.
    Scene scene(player, thirdPerson);
    for (auto _ : state)
        scene.engine.step();
}

void BM_FirstPersonRig(benchmark::State& state) { run(state, kRig, false); }
void BM_ThirdPersonRigBehindAWall(benchmark::State& state) { run(state, kRig, true); }
void BM_PlayerBodyWithoutRig(benchmark::State& state) { run(state, kBodyOnly, false); }

BENCHMARK(BM_FirstPersonRig)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThirdPersonRigBehindAWall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerBodyWithoutRig)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
