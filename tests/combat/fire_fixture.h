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

    void SetUp() override;

    // A pool bullet; `fire` makes it a lingering fire projectile.
    static std::string bulletObject(int index, bool fire = false);
    // A box of size 2 tagged "Enemy"; layer 2 keeps it out of the instant-hit ray.
    static std::string enemy(const std::string& name, host::Vec3 at, int reward, int layer = 0);

    // A pool of `bullets` under "Pool" ("Pool/B0", ...); `extra` holds more root objects, each with a
    // leading comma.
    void build(int bullets, const std::string& extra = "", bool fireProjectiles = false);

    Fire& fire() { return *object("Fire Manager").getComponent<Fire>(); }
    int score() { return object("Game Manager").getComponent<Level_manager>()->Score; }
    bool gone(const std::string& path) {
        host::GameObject* o = world().findPath(path);
        return !o || o->destroying();
    }
    // Live replacements spawned by deaths.
    int replacements();
    void pressQ() {
        world().input().keyDown(host::Key::Q);
        step();
        world().input().keyUp(host::Key::Q);
    }
};
