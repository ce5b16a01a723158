/*
 * A shot has two halves: a pooled bullet object is placed at the shoot point and activated, and a
 * ray cast at the same moment decides what is hit. RegisterMe supplies Player, shootpoint and
 * Focus whenever a form is enabled, so this component follows the active form. Magic only raises
 * animator flags for a short time, and the missile launch is handed back to the form's RegisterMe.
 */
#include "combat/fire.h"

#include "combat/enemy_hits.h"
#include "combat/register_me.h"
#include "host/animation.h"
#include "host/log.h"
#include "host/physics.h"
#include "host/world.h"

namespace {
// Every layer but "Ignore Raycast".
constexpr int kDefaultRayLayers = ~(1 << 2);
constexpr float kHitRayLength = 50000;

// A missing object or animator is skipped, so MagicFire works with either Dino or Player unset.
void setFlag(const host::Ref<host::GameObject>& object, const char* name, bool value) {
    if (!object) return;
    if (auto* animator = object->getComponent<host::Animator>()) animator->setBool(name, value);
}
} // namespace

void Fire::reflect(host::TypeBuilder<Fire>& t) {
    t.field("Focus", &Fire::Focus)
        .field("bullets", &Fire::bullets)
        .field("Damping", &Fire::Damping)
        .field("bullet", &Fire::bullet)
        .field("shootpoint", &Fire::shootpoint)
        .field("Player", &Fire::Player)
        .field("LookPoint", &Fire::LookPoint)
        .field("Dino", &Fire::Dino)
        .op("FireBullet", &Fire::FireBullet)
        .op("MagicFire", &Fire::MagicFire)
        .op("UndoMagic", &Fire::UndoMagic)
        .op("FollowFire", &Fire::FollowFire)
        .op("SetDamping", &Fire::SetDamping);
}

void Fire::update() {
    host::World& w = world();
    // Runs before the key test, so a shot in this same frame already has its shoot point.
    if (!shootpoint) shootpoint = w.find("Shootpoint");
    if (w.input().getKeyDown(host::Key::Q)) FireBullet();
    if (Focus && Player && LookPoint) {
        host::Transform& form = Player->transform();
        host::Vec3 toAim = LookPoint->transform().position() - form.position();
        // Dropping the height keeps the form upright: a point 10 above and 5 ahead gives a level
        // direction of length 5.
        toAim.y = 0;
        const host::Quat look = host::Quat::lookRotation(toAim, host::Vec3::up());
        form.setRotation(host::slerp(form.rotation(), look, w.time().deltaTime() * Damping));
    }
}

void Fire::FireBullet() {
    // The pool cycles through all but its last entry, so it needs two.
    if (bullets.size() < 2) {
        if (!poolErrorLogged_) host::logError("Fire: the bullet pool needs at least two bullets");
        poolErrorLogged_ = true;
        return;
    }
    if (!shootpoint) return;
    // Restarts the cycle if the pool has shrunk since the last shot and left i out of range.
    if (i < 0 || i >= static_cast<int>(bullets.size()) - 1) i = 0;
    bullet = bullets[static_cast<size_t>(i)];
    if (bullet) {
        const host::Transform& from = shootpoint->transform();
        // Placed before activation, so code that runs on enabling sees the new position.
        bullet->transform().setPositionAndRotation(from.position(), from.rotation());
        bullet->setActive(true);
    }
    // With four bullets i runs 0, 1, 2, 0. An empty slot still takes its turn, and the ray is cast
    // all the same.
    if (++i == static_cast<int>(bullets.size()) - 1) i = 0;
    castHitRay();
}

void Fire::castHitRay() {
    host::Physics& physics = world().physics();
    // Lets the query see objects moved earlier in this frame.
    physics.syncTransforms();
    const host::Transform& from = shootpoint->transform();
    // Trigger volumes (bullets in flight, detection volumes, waypoints) do not stop the line of fire.
    for (const host::RaycastHit& hit :
         physics.raycastAll(from.position(), from.forward(), kHitRayLength, kDefaultRayLayers)) {
        if (!hit.gameObject) continue;
        const bool enemy = hit.gameObject->compareTag("Enemy");
        // The enemy test comes first, so an enemy whose collider is a trigger can still be hit.
        if (!enemy && hit.collider && hit.collider->isTrigger) continue;
        if (enemy) enemy_hits::kill(*hit.gameObject);
        // The first hit that counts ends the shot, so a wall shields the enemy behind it. This
        // relies on hits arriving nearest first.
        return;
    }
}

void Fire::MagicFire() {
    setFlag(Dino, "fire", true);
    setFlag(Player, "magic", true);
    invoke("UndoMagic", 0.5f);
}

void Fire::UndoMagic() {
    setFlag(Player, "magic", false);
    setFlag(Dino, "fire", false);
}

void Fire::FollowFire() {
    if (!Player) return;
    if (auto* form = Player->getComponent<RegisterMe>()) form->initiateFire();
}

TRIFORM_COMPONENT(Fire)
