// The attack loop: taunts, chasing, turning to the target and single shots.
#include "host/world.h"
#include "kits/shooter_npc/npc_attack.h"
#include "npc/ai.h"

// Each pass moves toward the target, lets CanSeeTarget refresh targetVisible, then turns and
// shoots, closes in or gives up. A hunter skips the exits for range and for timeout, so only a
// missing target ends its loop.
host::Routine AI::AttackTarget() {
    for (;;) {
        if (timeSinceLevelLoad() < 1) co_await host::seconds(1);
        const ShooterNpc* other = TargetAIComponent.get();
        if (!target || (other && !other->alive() && !huntPlayer)) {
            damaged = false;
            heardPlayer = false;
            heardTarget = false;
            timeout = 0;
            TargetAIComponent = nullptr;
            co_return;
        }

        host::Random& random = world().random();
        const float t = now();
        // Taunts wait until the alert sound has played, unless there are no alert sounds. The
        // alert sets lastTauntTime too: with the default delay of 2, an alert at 10 s holds taunts
        // back until after 12 s.
        if (!tauntSnds.empty() && (alertTaunt || alertSnds.empty()) && t > lastTauntTime + tauntDelay &&
            random.value() < tauntChance) {
            playVoice(tauntSnds[static_cast<size_t>(random.range(0, static_cast<int>(tauntSnds.size())))],
                      tauntVol, 1);
            lastTauntTime = t;
        }
        if (!alertTaunt && !alertSnds.empty()) {
            playVoice(alertSnds[static_cast<size_t>(random.range(0, static_cast<int>(alertSnds.size())))],
                      alertVol, 1);
            lastTauntTime = t;
            alertTaunt = true;
        }

        const float d = host::distance(transform().position(), target->position());
        if (huntPlayer) {
            InitializeAnim();
            // Set again on every pass, which undoes a switch to the lean object that CanSeeTarget
            // made in the pass before.
            target = playerTransform;
            speedAmt = runSpeed;
            if (host::Transform* player = playerTransform.get()) TravelToPoint(player->position());
        } else {
            const bool atPlayer = targetIsPlayerBody() || targetIsLeanObject();
            if (heardPlayer && atPlayer) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget(target->position());
            }
            if (heardTarget) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget(target ? target->position() : host::Vec3());
            }
            if (d > attackRangeAmt) {
                target = nullptr;
                speedAmt = walkSpeed;
                co_return;
            }
        }
        // A hunter whose player transform is gone gets here without a target; after the wait the
        // check at the top ends the loop.
        if (!target) {
            co_await passWait();
            continue;
        }

        const host::Transform* lean = leanTransform();
        // Written before the sight check on every pass, so it follows the target whether or not it
        // is seen.
        lastVisibleTargetPosition =
            pursueTarget && lean ? lean->position() : target->position() + target->up() * targetEyeHeight;
        CanSeeTarget();

        if (targetVisible) {
            // Each sighting renews six seconds of pursuit: last seen at 10 s, the target is chased
            // until 16 s and then let go below.
            timeout = now() + 6;
            if (d > shootRange) {
                if (!huntPlayer) SearchTarget(lastVisibleTargetPosition);
            } else {
                if (!turning) startRotateTowards(lastVisibleTargetPosition, 20, 2, true);
                speedAmt = 0;
                SetSpeed(0);
                if (host::NavMeshAgent* a = agent.get()) a->speed = 0;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            host::Vec3 aim =
                lastVisibleTargetPosition - (transform().position() + transform().up() * eyeHeight);
            // Height is dropped so that only the turn to the side counts; a target on a roof or in
            // a pit can still be within shootAngle.
            aim.y = 0;
            const float a = host::angle(transform().forward(), aim);
            if (d < shootRange && a < shootAngle) {
                if (attackFinished) {
                    host::RoutineRef shot = startRoutine(Shoot(), "Shoot");
                    // The loop rests until Shoot has finished, so there is no new sight check or
                    // movement order from here during a shot.
                    co_await shot;
                } else {
                    speedAmt = 0;
                    SetSpeed(0);
                    stopAgent();
                }
            }
        }

        if (!targetVisible && !huntPlayer && attackFinished) {
            if (timeout <= now()) {
                heardPlayer = false;
                heardTarget = false;
                // The next target is greeted with an alert sound again before any taunt.
                alertTaunt = false;
                speedAmt = 0;
                SetSpeed(0);
                stopAgent();
                target = nullptr;
                co_return;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            SetSpeed(runSpeed);
            SearchTarget(lastVisibleTargetPosition);
        }
        co_await passWait();
    }
}

host::Routine AI::Shoot() {
    // Must come first: while this is false, SetSpeed(0) leaves "AnimState" alone and SearchTarget
    // gives no travel order.
    attackFinished = false;
    speedAmt = 0;
    SetSpeed(0);
    stopAgent();
    setAnimState(3);
    if (host::Animator* animator = AnimatorComponent.get()) animator->setTrigger("Attack");
    co_await host::seconds(delayShootTime);

    if (NpcAttack* weapon = NPCAttackComponent.get()) weapon->fire();
    if (cancelAttackTaunt)
        if (host::AudioSource* voice = vocalFx.get()) voice->stop();
    // Keeps SetSpeed from going back to state 0 and Patrol from travelling for two seconds, and
    // lets an NPC that targets this one hear the shot in its sightTest.
    attackTime = now() + 2;
    // With the defaults this lasts 0.35 to 1.1 s, so a whole shot takes 0.7 to 1.45 s.
    co_await host::seconds(delayShootTime + world().random().range(shotDuration, shotDuration + 0.75f));

    attackFinished = true;
    setAnimState(0);
}

// The position passed in is not used; the NPC runs to where the target is now. A hunter gets no
// order here because AttackTarget sends it itself.
void AI::SearchTarget(host::Vec3) {
    if (!attackFinished) return;
    if (target && (targetIsPlayerBody() || targetIsLeanObject() || targetIsLiveNpc())) {
        if (!huntPlayer) {
            speedAmt = runSpeed;
            TravelToPoint(target->position());
        }
        return;
    }
    // With no valid target the timeout is already over, so the next unseen pass of AttackTarget
    // gives up.
    timeout = 0;
    damaged = false;
}
