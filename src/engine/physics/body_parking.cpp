#include "engine/physics/physics_world.h"

#include <LinearMath/btTransformUtil.h>

namespace engine {

void PhysicsWorld::placeRiders(PhysicsBody& b) {
    for (PhysicsCollider* r : b.riders) {
        const bool in = r->object->getBroadphaseHandle() != nullptr;
        if (in == b.detects) continue;
        if (b.detects) {
            dynamics_.addCollisionObject(r->object.get(), kColliderGroup, kColliderMask);
            wakeAround(*r->object);
            continue;
        }
        // Gone from the simulation without an exit, as a collider switched off.
        events_.forget(*r);
        wakeAround(*r->object);
        dynamics_.removeCollisionObject(r->object.get());
    }
}

void PhysicsWorld::moveParked(float dt) {
    bodies_.forEach([&](PhysicsBody& b) {
        if (!b.kinematic || b.body->isInWorld()) return;
        // Bullet derives a kinematic body's velocity from its move in the step,
        // but only for the bodies it steps.
        btVector3 linear(0, 0, 0), angular(0, 0, 0);
        if (b.movedInStep == steps_ - 1)
            btTransformUtil::calculateVelocity(b.movedFrom, b.movedTo, dt, linear, angular);
        b.body->setLinearVelocity(linear);
        b.body->setAngularVelocity(angular);
    });
}

} // namespace engine
