#pragma once
// A level for the player's fire: a level manager, one spawn point far away,
// an enemy template, the fire manager with a bullet pool under "Pool", and
// "Shootpoint" at the origin looking along +Z. Tests add their targets.
#include "combat/bullet.h"
#include "combat/fire.h"
#include "flow/level_manager.h"
#include "host/animation.h"
#include "support/world_fixture.h"

#include <string>

class FireTest : public testing_support::WorldTest {
protected:
    // 50 frames a second: one physics step per frame, 0.02 s each.
    FireTest() : WorldTest({.targetFrameRate = 50, .resets = {[] { Level_manager::LevelNum = 0; }}}) {}

    void SetUp() override {
        WorldTest::SetUp();
        Level_manager::LevelNum = 1;
        host::AnimatorControllerDefinition def;
        def.parameters = {{"magic", host::AnimatorParameterType::Bool},
                          {"fire", host::AnimatorParameterType::Bool},
                          {"Forward", host::AnimatorParameterType::Float}};
        host::AnimatorLayer base;
        base.name = "Base Layer";
        host::AnimatorState idle;
        idle.name = "Idle";
        base.states = {idle};
        def.layers = {base};
        engine().assets().add<host::AnimatorController>("flags", def);
    }

    // A pool bullet; `fire` makes it a lingering fire projectile.
    static std::string bulletObject(int index, bool fire = false) {
        return R"({"name": "B)" + std::to_string(index) + R"(", "active": false, "components": [
            {"type": "SphereCollider", "radius": 0.25, "isTrigger": true},
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "Bullet", "speed": 0.5, "Fire": )" +
               (fire ? "true" : "false") + "}]}";
    }
    // A box of size 2 tagged "Enemy"; layer 2 keeps it out of the instant-hit ray.
    static std::string enemy(const std::string& name, host::Vec3 at, int reward, int layer = 0) {
        return R"({"name": ")" + name + R"(", "tag": "Enemy", "layer": )" + std::to_string(layer) +
               R"(, "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
               std::to_string(at.z) + R"(], "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
                {"type": "ExploderMe", "MyReward": )" +
               std::to_string(reward) + "}]}";
    }

    // A pool of `bullets` under "Pool" ("Pool/B0", ...); `extra` holds more root objects, each with a
    // leading comma.
    void build(int bullets, const std::string& extra = "", bool fireProjectiles = false) {
        std::string pool, names;
        for (int i = 0; i < bullets; ++i) {
            pool += (i ? "," : "") + bulletObject(i, fireProjectiles);
            names += std::string(i ? "," : "") + "\"Pool/B" + std::to_string(i) + "\"";
        }
        load(R"({"name": "fire", "objects": [
            {"name": "Game Manager", "components": [{"type": "Level_manager", "TargetScore": 1000}]},
            {"name": "Transfromation Source", "components": [{"type": "AudioSource"}]},
            {"name": "Enemy Spawners", "children": [{"name": "Point", "position": [500, 0, 500],
                "components": [{"type": "SpawnerMachanism", "robot": "Templates/Replacement"}]}]},
            {"name": "Templates", "active": false, "children": [)" +
             enemy("Replacement", {}, 0) + R"(]},
            {"name": "Shootpoint"},
            {"name": "Pool", "children": [)" +
             pool + R"(]},
            {"name": "Fire Manager", "components": [{"type": "Fire", "bullets": [)" +
             names + "]}]}" + extra + "]}");
        step();
    }

    Fire& fire() { return *object("Fire Manager").getComponent<Fire>(); }
    int score() { return object("Game Manager").getComponent<Level_manager>()->Score; }
    bool gone(const std::string& path) {
        host::GameObject* o = world().findPath(path);
        return !o || o->destroying();
    }
    // Live replacements spawned by deaths.
    int replacements() {
        int n = 0;
        for (host::GameObject* r : world().roots())
            n += r->name() == "Replacement" && !r->destroying() ? 1 : 0;
        return n;
    }
    void pressQ() {
        world().input().keyDown(host::Key::Q);
        step();
        world().input().keyUp(host::Key::Q);
    }
};
