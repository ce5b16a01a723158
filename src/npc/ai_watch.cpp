// Standing watch: hold the home or commanded spot, or follow the player, polling for targets.
#include "host/world.h"
#include "kits/shooter_npc/npc_registry.h"
#include "npc/ai.h"

// For six seconds after attackedTime the range is six times as long: with attackRange 10 and a hit
// at 100, it is 60 until 106, then 10 again.
void AI::computeEngagementRange() {
    attackRangeAmt = now() < attackedTime + 6 ? 6 * attackRange : attackRange;
}

void AI::stopMoving() {
    speedAmt = 0;
    stopAgent();
    SetSpeed(0);
    // State 0 is set only once the attack has finished and attackTime has passed, so stopping does
    // not cut off an attack animation.
    if (attackFinished && attackTime < now()) setAnimState(0);
}

bool AI::startAttackIfEngaged(host::RoutineRef& attack) {
    CanSeeTarget();
    if ((target && targetVisible) || heardPlayer || heardTarget) {
        attack = startRoutine(AttackTarget(), "AttackTarget");
        return true;
    }
    // A target found here is not attacked at once: the call still returns false, and a later pass
    // has to see or hear it.
    if (NpcRegistry* registry = NPCRegistryComponent.get())
        registry->findClosestTarget(gameObject(), *this, transform().position(), attackRangeAmt, factionNum);
    return false;
}

void AI::followPlayerStep(bool initializeAnim) {
    const host::Transform* player = playerTransform.get();
    if (!player) {
        stopMoving();
        return;
    }
    const float d = host::distance(transform().position(), player->position());
    if (d <= pickNextDestDist) {
        stopMoving();
        return;
    }
    if (d > 2 * pickNextDestDist) {
        speedAmt = runSpeed;
        lastRunTime = now();
    } else if (now() > lastRunTime + 2) {
        // Between one and two times pickNextDestDist the old speed is kept for two seconds after
        // the last run, so speed does not flicker at the boundary.
        speedAmt = walkSpeed;
    }
    if (initializeAnim) InitializeAnim();
    TravelToPoint(player->position());
}

host::Routine AI::StandWatch() {
    for (;;) {
        if (huntPlayer) {
            startSpawn();
            co_return;
        }
        // The range must be set before startAttackIfEngaged, which searches with attackRangeAmt.
        computeEngagementRange();
        host::RoutineRef attack;
        if (startAttackIfEngaged(attack)) co_await attack;

        if (attackTime < now()) {
            if (!followPlayer || orderedMove) {
                if (host::distance(transform().position(), startPosition) > pickNextDestDist) {
                    speedAmt = orderedMove ? runSpeed : walkSpeed;
                    InitializeAnim();
                    TravelToPoint(startPosition);
                } else {
                    stopMoving();
                }
            } else {
                followPlayerStep(true);
            }
        }
        co_await passWait();
    }
}
