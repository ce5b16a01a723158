/*
 * Builds the scene for the fire tests as JSON text and loads it. SetUp() must run first, as it
 * readies the world and registers the animator asset; build() then joins the pool, the fixed
 * objects and a test's own targets into one scene and runs a frame. Helpers that return text can
 * be combined freely before build() is called.
 */
#include "fire_fixture.h"
#include "engine/engine.h"

void FireTest::SetUp() {
    WorldTest::SetUp();
    Level_manager::LevelNum = 1;
    host::AnimatorControllerDefinition def;
    // A scene can name this controller as "flags". It has a single state, so only its parameters
    // ever change.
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

// The bullet starts inactive, as a pool expects. A kinematic trigger reports what it touches
// without pushing it or being pushed.
std::string FireTest::bulletObject(int index, bool fire) {
    return R"({"name": "B)" + std::to_string(index) + R"(", "active": false, "components": [
        {"type": "SphereCollider", "radius": 0.25, "isTrigger": true},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "Bullet", "speed": 0.5, "Fire": )" +
           (fire ? "true" : "false") + "}]}";
}

// The box reaches one unit to each side of its position: at z = 5 it covers 4 to 6.
std::string FireTest::enemy(const std::string& name, host::Vec3 at, int reward, int layer) {
    return R"({"name": ")" + name + R"(", "tag": "Enemy", "layer": )" + std::to_string(layer) +
           R"(, "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
           std::to_string(at.z) + R"(], "components": [{"type": "BoxCollider", "size": [2, 2, 2]},
            {"type": "ExploderMe", "MyReward": )" +
           std::to_string(reward) + "}]}";
}

void FireTest::build(int bullets, const std::string& extra, bool fireProjectiles) {
    // Objects and their paths are built in the same order, so entry i of the fire manager's list
    // is "Pool/B" plus i. With no bullets both strings are empty and give empty lists.
    std::string pool, names;
    for (int i = 0; i < bullets; ++i) {
        pool += (i ? "," : "") + bulletObject(i, fireProjectiles);
        names += std::string(i ? "," : "") + "\"Pool/B" + std::to_string(i) + "\"";
    }
    // The spawn point is far off the line of fire, so a replacement isn't hit by the shot that
    // caused it. The replacement's reward of 0 keeps it out of the score.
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

// The template has the same name but sits under "Templates", so going through the roots alone
// leaves it out.
int FireTest::replacements() {
    int n = 0;
    for (host::GameObject* r : world().roots())
        n += r->name() == "Replacement" && !r->destroying() ? 1 : 0;
    return n;
}
