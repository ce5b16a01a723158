/*
 * The missile waits until StartFire sets Fire, then each fixed step turns it part of the way to
 * its target and moves it forward. The lifetime counts from start, whether or not it is ever
 * fired.
 */
#include "combat/follow_missile.h"

#include "combat/enemy_hits.h"
#include "host/animation.h"
#include "host/physics.h"
#include "host/world.h"

void FollowMissile::reflect(host::TypeBuilder<FollowMissile>& t) {
    t.field("Fire", &FollowMissile::Fire)
        .field("Speed", &FollowMissile::Speed)
        .field("Target", &FollowMissile::Target)
        .field("parent", &FollowMissile::parent)
        .op("StartFire", &FollowMissile::StartFire);
}

void FollowMissile::start() {
    host::GameObject& r = root();
    // Detaches the missile but keeps its world placement, so it no longer moves with its launcher.
    r.transform().setParent(nullptr, true);
    world().destroy(r, kLifetime);
}

void FollowMissile::StartFire() {
    Fire = true;
    // A running animator could overwrite the rotation and position that homing sets.
    if (auto* animator = getComponent<host::Animator>()) animator->setEnabled(false);
    Target = world().find("Aim Cube");
    if (!Target) Target = world().find("dummy");
}

void FollowMissile::fixedUpdate() {
    if (!Fire) return;
    host::World& w = world();
    // Covers a target that vanishes in flight; with no "dummy" either, the missile flies straight
    // on.
    if (!Target) Target = w.find("dummy");
    host::Transform& t = transform();
    if (Target) {
        const host::Quat look = host::Quat::lookRotation(Target->transform().position() - t.position());
        t.setRotation(host::slerp(t.rotation(), look, w.time().deltaTime() * kTurnRate));
    }
    // Speed is a distance per fixed step, not per second: 2 at 50 steps a second covers 100 units.
    t.translate(host::Vec3::forward() * Speed, host::Space::Self);
}

void FollowMissile::onTriggerEnter(host::Collider& other) {
    host::GameObject& hit = other.gameObject();
    if (hit.compareTag("Enemy"))
        enemy_hits::kill(hit);
    else if (hit.compareTag("TrafficCar"))
        enemy_hits::relocate(hit);
    else if (hit.name() != "dummy")
        return;
    world().destroy(root());
}

TRIFORM_COMPONENT(FollowMissile)
