// Perception: target bookkeeping, awareness of the player, hearing shots, line of sight, the rear blind zone.
#include "host/world.h"
#include "kits/shooter_rig/first_person_controller.h"
#include "kits/shooter_rig/player_weapon.h"
#include "kits/shooter_rig/player_weapons.h"
#include "npc/ai.h"

namespace {
// A transform belongs to itself as well as to each of its parents.
bool belongsTo(const host::Transform& t, const host::Transform& root) {
    for (const host::Transform* p = &t; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// A target riding on a body, as the lean object rides inside the player's
// capsule, is seen where a ray meets that body: the target's parents up to
// the one with the rigid body, or any collider of that body.
bool meetsCarrier(const host::RaycastHit& h, const host::Transform& target) {
    // A target with its own rigid body is not riding on anything, so its parents do not count as
    // the target.
    if (target.gameObject().getComponent<host::Rigidbody>()) return false;
    for (const host::Transform* p = target.parent(); p; p = p->parent()) {
        const host::Rigidbody* body = p->gameObject().getComponent<host::Rigidbody>();
        if (h.transform.get() == p || (body && h.rigidbody.get() == body)) return true;
        // The nearest body up the chain is the carrier; whatever that body is itself parented to
        // does not count.
        if (body) return false;
    }
    return false;
}
} // namespace

// Faction 1 leaves the player alone until playerAttacked is set; other factions notice the player
// from the start.
bool AI::awareOfPlayer() const { return factionNum != 1 || playerAttacked; }

// Chooses which part of the player to aim at, then leaves targetVisible to sightTest. During the
// first second after spawning, and on the pass that hears a shot, it returns early and
// targetVisible keeps its former value.
void AI::CanSeeTarget() {
    const float t = now();
    if (t < spawnTime + 1) return;

    const ShooterNpc* other = TargetAIComponent.get();
    const host::Transform* current = target.get();
    if ((other && !other->alive()) || (current && !current->gameObject().activeInHierarchy())) {
        target = nullptr;
        TargetAIComponent = nullptr;
        targetVisible = false;
        heardTarget = false;
        return;
    }

    const host::Transform* player = playerTransform.get();
    if (awareOfPlayer() && player) {
        const host::Vec3 eye = transform().position() + upVec * eyeHeight;
        const float p = host::distance(eye, player->position() + upVec * 0.25f);
        if (huntPlayer)
            lockOnPlayerBody();
        else if (!heardPlayer && hearingTest(p))
            return;
        if (p < attackRangeAmt) {
            // Beyond 2 units, an NPC that was hit in the last six seconds or has heard the player
            // aims at the lean object, so a player leaning out of cover can be seen. Eye height is
            // 0 because that object is itself the aim point.
            if (p > 2 && targetIsPlayerBody() && (t < attackedTime + 6 || heardPlayer)) {
                if (host::Transform* lean = leanTransform()) {
                    target = lean;
                    targetEyeHeight = 0;
                }
            }
            // This close the player's body becomes the target, even in place of another NPC.
            if (p < 2) lockOnPlayerBody();
        }
    }
    sightTest();
}

bool AI::hearingTest(float playerDistance) {
    const float t = now();
    if (!(t > 3.5f) || !(playerDistance < listenRange)) return false;
    // An NPC busy with another target does not listen for the player.
    if (target && !targetIsPlayerBody() && !targetIsLeanObject()) return false;
    const PlayerWeapons* weapons = PlayerWeaponsComponent.get();
    PlayerWeapon* weapon = weapons ? weapons->currentWeapon() : nullptr;
    if (!weapon) return false;
    WeaponBehaviorComponent = weapon;
    // A shot can be heard for two seconds: fired at 10 s, it is noticed before 12 s. Heard at 11
    // s, it sets the timeout to 17 s.
    if (!(t < weapon->lastShotTime + 2) || weapon->silentShots) return false;
    if (targetIsLeanObject()) {
        targetEyeHeight = 0;
        // Makes AttackTarget take the lean object's position as the place to turn to.
        pursueTarget = true;
    } else {
        lockOnPlayerBody();
    }
    timeout = t + 6;
    heardPlayer = true;
    return true;
}

void AI::sightTest() {
    const host::Transform* aim = target.get();
    if (!aim || !(targetIsPlayerBody() || targetIsLeanObject() || targetIsLiveNpc())) {
        targetVisible = false;
        return;
    }
    const float t = now();
    const host::Vec3 eye = transform().position() + upVec * eyeHeight;
    targetPos = aim->position() + aim->up() * targetEyeHeight;
    const host::Vec3 toTarget = targetPos - eye;
    targetDistance = toTarget.magnitude();
    targetDirection = toTarget.normalized();
    // Out of range counts as blocked, and no ray is cast.
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        targetVisible = false;
        return;
    }
    // Triggers count only on the target: the lean object's collider is one.
    hits = world().physics().raycastAll(eye, targetDirection, targetDistance, searchMask,
                                        host::QueryTriggers::Collide);
    sightBlocked = false;

    const FirstPersonController* walker = FPSWalker.get();
    const bool sprinting = walker && walker->sprinting;
    // The blind zone starts about 117 degrees from straight ahead: a player at 120 degrees gives
    // -0.5 and is missed, one at 90 degrees gives 0 and goes on to the ray test. Sprinting, a
    // heard shot, a recent hit or a running timeout cancels it.
    if (!huntPlayer && timeout < t && attackedTime + 6 < t && targetIsPlayerBody() && !heardPlayer &&
        !sprinting && host::dot(targetDirection, transform().forward()) < -0.45f) {
        sightBlocked = true;
        playerIsBehind = true;
        targetVisible = false;
        return;
    }
    playerIsBehind = false;

    const host::Collider* capsule = walker ? walker->capsuleCollider() : nullptr;
    const host::Collider* leanCollider = walker ? walker->leanCol.get() : nullptr;
    const bool unprovokedFriend = factionNum == 1 && !playerAttacked;
    bool blocked = false;
    // The first hit that settles the matter ends the loop. Foreign triggers and the NPC's own
    // colliders are passed over, and a ray that meets nothing else leaves the target visible.
    for (const host::RaycastHit& h : hits) {
        const host::Transform* at = h.transform.get();
        if (!at) continue;
        const host::Collider* c = h.collider.get();
        const bool onTarget = belongsTo(*at, *aim) || meetsCarrier(h, *aim);
        if (!onTarget && c && c->isTrigger) continue;
        if (!onTarget && !belongsTo(*at, transform())) {
            blocked = true;
            break;
        }
        // For an unprovoked friend the player's own colliders act as a wall, so targetVisible
        // stays false even in plain view.
        if (unprovokedFriend && c && (c == capsule || c == leanCollider)) {
            blocked = true;
            break;
        }
        if (onTarget) {
            attackHit = h;
            break;
        }
    }
    if (!blocked) {
        pursueTarget = targetIsLeanObject();
        targetVisible = true;
        return;
    }

    sightBlocked = true;
    const ShooterNpc* other = TargetAIComponent.get();
    // A hidden NPC gives itself away by shooting: its attackTime lies ahead of now for two seconds
    // after firing. Within listenRange this renews the timeout, so AttackTarget keeps up the
    // chase.
    if (other && !huntPlayer && other->attackTime > t &&
        host::distance(transform().position(), other->transform().position()) < listenRange) {
        timeout = t + 6;
        heardTarget = true;
    }
    targetVisible = false;
}
