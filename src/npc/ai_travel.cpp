// Moving and turning: one navigation step, the turn on the spot, the model's yaw.
#include "host/world.h"
#include "npc/ai.h"

#include <algorithm>

// Does nothing during an attack. Callers set speedAmt first, as both the agent and the animation
// take it from there.
void AI::TravelToPoint(host::Vec3 position) {
    if (!attackFinished) return;
    if (host::NavMeshAgent* a = agent.get()) {
        a->setDestination(position);
        a->setStopped(false);
        a->speed = speedAmt;
    }
    // Comes after setDestination because SetSpeed asks the agent whether it has a path.
    SetSpeed(speedAmt);
}

// Leaves lookPoint untouched when it returns false. The lean object is not accepted here;
// RotateTowards handles it through pursueTarget.
bool AI::lookAtTarget(host::Vec3& lookPoint) const {
    const host::Transform* t = target.get();
    if (!t || !(targetIsPlayerBody() || targetIsLiveNpc())) return false;
    lookPoint = t->position() + t->up() * targetEyeHeight;
    return true;
}

// Stops the NPC and turns it a little each frame until turnTimer runs out or cancelRotate is set.
// While attacking it follows a moving target instead of the given position.
host::Routine AI::RotateTowards(host::Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
    const float began = now();
    SetSpeed(0);
    stopAgent();
    while (now() < began + turnTimer && !cancelRotate) {
        turning = true;
        host::Vec3 look = position;
        if (pursueTarget) {
            if (const host::Transform* lean = leanTransform()) position = lean->position();
            look = lastVisibleTargetPosition;
        } else {
            if (!(attacking && lookAtTarget(look))) look = position;
            lastVisibleTargetPosition = look;
        }
        const host::Vec3 d = look - transform().position();
        if (d.x == 0 || d.z == 0) break;
        // The cap keeps a long frame from turning past the goal: a speed of 10 over 0.25 seconds
        // would give 2.5.
        const float factor = std::min(rotationSpeed * world().time().deltaTime(), 1.0f);
        const host::Quat turned =
            host::slerp(transform().rotation(), host::Quat::lookRotation({d.x, 0, d.z}), factor);
        transform().setRotation(host::Quat::euler(0, turned.eulerAngles().y, 0));
        co_await host::nextFrame();
    }
    turning = false;
    // A cancel ends just one turn; left set, it would stop the next one before its first step.
    cancelRotate = false;
}

// Swings the model between its moving and idle yaw at 180 degrees a second, so a difference of 90
// takes half a second.
host::Routine AI::UpdateModelYaw() {
    for (;;) {
        const float wanted = stepInterval > 0 ? movingYaw : idleYaw;
        yawAmt = host::moveTowards(yawAmt, wanted, 180 * world().time().deltaTime());
        if (host::Transform* model = objectWithAnims.get())
            model->setLocalRotation(host::Quat::euler(0, yawAmt, 0));
        co_await host::nextFrame();
    }
}
