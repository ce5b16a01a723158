/*
 * Probes for walls around the hero and turns the hits into animator flags and velocity. WallGround
 * sorts a wall ahead into low or high, while WallRun moves the hero along a side wall or towards
 * one in front. WallRunCoolDown limits the run through canWallRun, which WallRun tests before it
 * probes.
 */
#include "hero/hero_ctrl.h"

#include "host/transform.h"
#include "host/world.h"

#include <cmath>

namespace {

// Walls are solid: trigger volumes, the hero's riding skeleton among them, are not.
bool probe(host::World& world, host::Vec3 origin, host::Vec3 direction, float reach, int layers) {
    return world.physics().raycast(origin, direction, reach, layers, host::QueryTriggers::Ignore);
}

} // namespace

void HeroCtrl::WallGround() {
    if (v < 0.5f) {
        a->setBool("WallLow", false);
        a->setBool("WallHigh", false);
        return;
    }
    const host::Vec3 position = hero->position();
    const host::Vec3 up = hero->up();
    const host::Vec3 forward = hero->forward();
    const float reach = 1.6f * col->radius;
    const bool high = probe(world(), position + up * 1.4f, forward, reach, wallRunLayers);
    const bool low = probe(world(), position + up * 0.6f, forward, reach, wallRunLayers);
    if (doJumpDown) a->setInteger("RandomM", world().random().range(0, 3));
    // A wall that stops both rays counts as high only; one about 1 unit tall meets just the lower
    // ray at 0.6 and sets WallLow.
    a->setBool("WallLow", low && !high);
    a->setBool("WallHigh", high);
}

void HeroCtrl::WallRun() {
    if (!canWallRun || v < 0.2f) return;
    const host::Vec3 origin = hero->position() + hero->up();
    const host::Vec3 up = hero->up();
    const host::Vec3 forward = hero->forward();
    const host::Vec3 right = hero->right();
    const float reach = col->radius + 0.2f;
    // Adding a quarter of forward tilts the side rays about 14 degrees ahead.
    const bool left = probe(world(), origin, -right + forward / 4, reach, wallRunLayers);
    const bool onRight = probe(world(), origin, right + forward / 4, reach, wallRunLayers);
    const bool front = probe(world(), origin, forward, reach, wallRunLayers);
    if (a->inTransition(0) || rb->isKinematic) return;

    // Along a side wall the hero is carried forward and lifted; at a wall in
    // front it only creeps towards it while the run-up plays.
    auto run = [&](host::Vec3 velocity, const char* state, const char* flag) {
        rb->setVelocity(velocity);
        // Once the state plays, only the velocity is renewed, so the cooldown is started just on
        // the way into the run.
        if (st.isName(state)) return;
        a->setBool(flag, true);
        startRoutine(WallRunCoolDown(coolDownSec_WallRun), "WallRunCoolDown");
    };
    const host::Vec3 alongSide = forward * std::abs(v) + up * 3;
    if (left)
        run(alongSide, "WallRun.RunL", "WallRunL");
    else if (onRight)
        run(alongSide, "WallRun.RunR", "WallRunR");
    else if (front)
        run(forward * 0.5f, "WallRun.RunUp", "WallRunUp");
    else {
        clearWallRunFlags();
        return;
    }
    if (doJumpDown) a->setBool("Jump", true);
    a->setBool("WallRunL", left);
    a->setBool("WallRunR", onRight);
    a->setBool("WallRunUp", front);
}

host::Routine HeroCtrl::WallRunCoolDown(float sec) {
    canWallRun = true;
    // With sec 2 the run may last 0.5 s, then canWallRun blocks it for 2 s. The flags have to be
    // cleared here because WallRun returns at its first check while blocked.
    co_await host::seconds(sec * 0.25f);
    canWallRun = false;
    if (a) clearWallRunFlags();
    co_await host::seconds(sec);
    canWallRun = true;
}
