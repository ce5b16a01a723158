// Spawning: seating the agent, choosing hunt, patrol or watch; animation pace and footsteps.
#include "host/log.h"
#include "host/world.h"
#include "kits/shooter_npc/waypoint_group.h"
#include "npc/ai.h"

// Seats the agent, then starts exactly one main loop: AttackTarget for a hunter, Patrol with a
// valid first waypoint, otherwise StandWatch.
host::Routine AI::SpawnNPC() {
    co_await host::seconds(0.1f);
    agent = getComponent<host::NavMeshAgent>();
    host::NavMeshAgent* a = agent.get();
    if (a) {
        a->setEnabled(false);
        a->setEnabled(true);
        a->speed = runSpeed;
        a->acceleration = 60;
    }
    if (!a || !a->isOnNavMesh()) {
        co_await host::nextFrame();
        // Read again after the wait, since the agent may have gone in the meantime. If this second
        // look fails as well, no loop is started and the NPC stays idle.
        a = agent.get();
        if (!a || !a->isOnNavMesh()) {
            host::logInfo("<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
                          "reposition NPC closer to navmesh.");
            co_return;
        }
    }

    // CanSeeTarget does nothing until one second after this time.
    spawnTime = now();
    // A fresh spawn (a hunter re-spawned by its loop) keeps one footstep and one yaw routine.
    stopRoutine("PlayFootSteps");
    startRoutine(PlayFootSteps(), "PlayFootSteps");
    if (objectWithAnims.get() != &transform()) {
        stopRoutine("UpdateModelYaw");
        startRoutine(UpdateModelYaw(), "UpdateModelYaw");
    }

    if (huntPlayer) {
        factionNum = 2;
        // The target must be set before AttackTarget starts, because that loop ends at once
        // without one.
        lockOnPlayerBody();
        if (host::Transform* t = target.get())
            lastVisibleTargetPosition = t->position() + t->up() * targetEyeHeight;
        attackRange = 2048;
        startRoutine(AttackTarget(), "AttackTarget");
        speedAmt = runSpeed;
        if (host::Transform* player = playerTransform.get()) TravelToPoint(player->position());
        co_return;
    }

    WaypointGroup* group = waypointGroup.get();
    // firstWaypoint counts from 1, so 1 means index 0.
    host::Transform* first = group ? group->at(firstWaypoint - 1) : nullptr;
    if (group && !first && !standWatch)
        host::logError("AI on " + gameObject().name() + ": firstWaypoint " + std::to_string(firstWaypoint) +
                       " is not in 1.." + std::to_string(group->count()) +
                       " of its waypoint group; it stands watch");
    if (!standWatch && first) {
        // Must be set before Patrol starts, which hands over to StandWatch when it finds no
        // waypoint.
        curWayPoint = first;
        speedAmt = runSpeed;
        startPosition = first->position();
        TravelToPoint(first->position());
        startRoutine(Patrol(), "Patrol");
        co_return;
    }
    TravelToPoint(startPosition);
    startRoutine(StandWatch(), "StandWatch");
}

// The first call raises animInit and the next lowers it; animInitialized then keeps it down. While
// it is up, passWait lasts one frame instead of 0.3 s.
void AI::InitializeAnim() {
    if (animInit || animInitialized) {
        animInit = false;
    } else {
        animInit = true;
        animInitialized = true;
    }
}

// Picks the gait from the speed asked for, not the speed reached. With the defaults 6 runs and 1
// walks, but without a path either one counts as standing.
void AI::SetSpeed(float speed) {
    const host::NavMeshAgent* a = agent.get();
    const bool hasPath = a && a->hasPath();
    if (speed > walkSpeed && hasPath) {
        setAnimState(2);
        stepInterval = runStepTime;
    } else if (speed > 0 && hasPath) {
        setAnimState(1);
        stepInterval = walkStepTime;
    } else {
        // The standing state waits until a shot and its two seconds of attackTime are over, so
        // that it does not cut off the shooting pose.
        if (attackFinished && attackTime < now()) setAnimState(0);
        // A negative interval silences PlayFootSteps.
        stepInterval = -1;
    }
}

host::Routine AI::PlayFootSteps() {
    for (;;) {
        if (!footSteps.empty() && stepInterval > 0) {
            if (host::AudioSource* source = footstepsFx.get()) {
                source->pitch = 1;
                source->volume = footStepVol;
                const int pick = world().random().range(0, static_cast<int>(footSteps.size()));
                if (const host::AudioClip* clip = footSteps[static_cast<size_t>(pick)])
                    source->playOneShot(clip);
            }
        }
        // The interval is read afresh on each pass, so a change of gait is heard once the current
        // wait has ended.
        co_await host::seconds(stepInterval);
    }
}
