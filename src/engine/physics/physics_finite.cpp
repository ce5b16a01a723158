#include "engine/physics/physics_world.h"
#include "host/log.h"

namespace engine {

namespace {

// Where a body goes back to: its last written pose, or the origin when it never had one.
btTransform lastFinite(const PhysicsBody& b) {
    const btTransform written = pose(b.writtenPosition, b.writtenRotation);
    return finite(written) ? written : btTransform::getIdentity();
}

} // namespace

void PhysicsWorld::reportNonFinite(bool& reported, const host::GameObject& object) {
    if (reported) return;
    reported = true;
    host::logError("physics: \"" + object.name() +
                   "\" was given a pose or velocity that is not a finite number; it stays at its last finite "
                   "pose");
}

void PhysicsWorld::holdTransform(PhysicsBody& b) {
    reportNonFinite(b.reportedNonFinite, b.component->gameObject());
    const btTransform back = lastFinite(b);
    host::Transform& t = b.component->transform();
    t.setPositionAndRotation(toHost(back.getOrigin()), toHost(back.getRotation()));
    b.writtenPosition = t.position();
    b.writtenRotation = t.rotation();
}

void PhysicsWorld::holdSimulated(PhysicsBody& b) {
    reportNonFinite(b.reportedNonFinite, b.component->gameObject());
    btRigidBody& body = *b.body;
    const btTransform back = lastFinite(b);
    body.setWorldTransform(back);
    body.setInterpolationWorldTransform(back);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    // Bullet takes a body whose bounds overflow out of the simulation.
    body.forceActivationState(ACTIVE_TAG);
    dynamics_.updateSingleAabb(&body);
}

} // namespace engine
