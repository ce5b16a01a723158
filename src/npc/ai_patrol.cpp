// Patrolling a waypoint group forth and back (or once), handing over to the watch at its end.
#include "host/world.h"
#include "kits/shooter_rig/first_person_controller.h"
#include "kits/shooter_npc/waypoint_group.h"
#include "npc/ai.h"

// Each pass first settles the waypoint, then lets a fight, a recent shot, a move order or
// following the player take precedence over walking on. Every exit starts another routine, so the
// NPC is not left without a loop.
host::Routine AI::Patrol() {
    for (;;) {
        if (huntPlayer) {
            startSpawn();
            co_return;
        }
        WaypointGroup* group = waypointGroup.get();
        host::Transform* waypoint = curWayPoint.get();
        if (!waypoint || !group) {
            startRoutine(StandWatch(), "StandWatch");
            co_return;
        }
        const host::Vec3 p = waypoint->position();
        const float d = host::distance(p, transform().position());
        const int n = group->indexOf(waypoint);
        const bool arrived = d < pickNextDestDist;
        const bool last = n == group->count() - 1;
        // Ends at the last waypoint of a single patrol, or at the only waypoint of a group. The
        // second case must be caught before PickNextWaypoint, which would ask a group of one for
        // index -1.
        if ((patrolOnce && last && arrived) || (!(patrolOnce && last) && arrived && group->count() == 1)) {
            speedAmt = 0;
            startPosition = p;
            startRoutine(StandWatch(), "StandWatch");
            co_return;
        }
        if (!(patrolOnce && last) && arrived) {
            // The pass still travels to the old waypoint p; the new one is read at the top of the
            // next pass.
            curWayPoint = PickNextWaypoint(waypoint, n);
            // The NPC may run to its first waypoint, but walks from its first arrival on.
            if (spawned) walkOnPatrol = true;
        }

        computeEngagementRange();
        if (!collisionState) ignorePlayerCapsule();
        host::RoutineRef attack;
        if (startAttackIfEngaged(attack)) {
            // The patrol is suspended for the whole attack and then takes up the same curWayPoint.
            co_await attack;
            co_await host::seconds(0.3f);
            continue;
        }
        if (attackTime >= now()) {
            co_await host::seconds(0.3f);
            continue;
        }
        // An ordered move leads to startPosition and ends in a watch there. When orderedMove and
        // followPlayer are both set, neither branch applies and the patrol goes on.
        if (orderedMove && !followPlayer) {
            if (host::distance(transform().position(), startPosition) > pickNextDestDist) {
                speedAmt = runSpeed;
                TravelToPoint(startPosition);
            } else {
                stopMoving();
                startRoutine(StandWatch(), "StandWatch");
                co_return;
            }
        } else if (followPlayer && !orderedMove) {
            followPlayerStep(false);
        } else {
            speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
            TravelToPoint(p);
        }
        co_await host::seconds(0.3f);
    }
}

void AI::ignorePlayerCapsule() {
    const host::GameObject* player = playerObj.get();
    const FirstPersonController* walker = FPSWalker.get();
    host::CapsuleCollider* capsule = walker ? walker->capsuleCollider() : nullptr;
    // Returns with collisionState still false, so Patrol tries again on each pass until the player
    // is active and has a capsule.
    if (!player || !player->activeInHierarchy() || !capsule) return;
    for (const host::Ref<host::Collider>& c : colliders)
        if (host::Collider* own = c.get()) world().physics().ignoreCollision(*own, *capsule);
    collisionState = true;
}

// Only the index counts. With three waypoints the order is 0, 1, 2, 1, 0, 1, as countBackwards
// flips at both ends. An index below 0, for a waypoint outside the group, starts again at the
// first.
host::Transform* AI::PickNextWaypoint(host::Transform*, int curWaypointNumber) {
    const WaypointGroup* group = waypointGroup.get();
    if (!group) return nullptr;
    const int n = curWaypointNumber;
    if (n < 0) {
        countBackwards = false;
        return group->at(0);
    }
    if (countBackwards) {
        if (n == 0) {
            countBackwards = false;
            return group->at(1);
        }
        return group->at(n - 1);
    }
    if (n >= group->count() - 1) {
        countBackwards = true;
        return group->at(n - 1);
    }
    return group->at(n + 1);
}
