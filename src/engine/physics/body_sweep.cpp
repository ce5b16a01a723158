/*
 * Finds the first collider a rigidbody would strike if it slid straight along a direction, without
 * moving it. Each convex part is swept on its own through Bullet, and a callback keeps the closest
 * hit that opposes the motion. The smallest fraction over all parts gives the distance, and the
 * caller's hit is written only when something was met.
 */
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <algorithm>

namespace engine {

namespace {

// Keeps the motion finite when the caller passes an infinite distance.
constexpr float kFarReach = 1e5f;

// One solid part of the body swept along the motion.
struct PartSweep : btCollisionWorld::ConvexResultCallback {
    btCollisionObject* self;
    const btCollisionShape* shape;
    const btOverlapFilterCallback* filter;
    btVector3 motion;
    const PhysicsCollider* met = nullptr;
    btVector3 point, normal;

    // Passes over the body itself and objects without contact response, then asks both Bullet's
    // group and mask test and the world's own pair filter.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != self && other->hasContactResponse() && other->getUserIndex3() == 0 &&
               ConvexResultCallback::needsCollision(proxy) &&
               filter->needBroadphaseCollision(self->getBroadphaseHandle(), proxy);
    }

    // Bullet takes the returned fraction as the new limit of its search, so returning the old one
    // turns a hit down.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const btCollisionObject* other = r.m_hitCollisionObject;
        const btVector3 n =
            normalInWorld ? r.m_hitNormalLocal : other->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Ground the body stands on while it moves along it, or a wall it leaves.
        if (n.dot(motion) >= 0) return m_closestHitFraction;
        // Without shape info the hit concerns the object as a whole, passed on as part -1.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const PhysicsCollider* c = colliderOf(other, part);
        if (!c) return m_closestHitFraction;
        const btCollisionShape* otherShape = c->shape.get();
        // This global Bullet hook rules on pairs of child shapes and may be null. Asking it here
        // lets the sweep skip pairs it refuses.
        if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(shape, otherShape))
            return m_closestHitFraction;
        met = c;
        point = r.m_hitPointLocal;
        normal = n;
        m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

} // namespace

bool PhysicsWorld::sweepBody(const PhysicsBody& b, host::Vec3 direction, float maxDistance,
                             host::RaycastHit& hit) {
    const host::Vec3 dir = direction.normalized();
    // Refuses a zero direction, a negative or NaN distance, and a body that is not in the
    // broadphase, whose handle is needed below.
    if (dir == host::Vec3{} || !(maxDistance >= 0) || !b.body->getBroadphaseHandle()) return false;
    const float reach = std::min(maxDistance, kFarReach);
    const btVector3 motion = toBt(dir) * reach;
    float best = 1;
    const PhysicsCollider* met = nullptr;
    for (const PhysicsCollider* part : b.parts) {
        // Bullet can sweep only convex shapes, so a body with no convex part meets nothing.
        if (!part->shape->isConvex()) continue;
        const btTransform from = colliderPose(*part);
        btTransform to = from;
        to.setOrigin(from.getOrigin() + motion);
        PartSweep cb;
        cb.self = b.body.get();
        cb.shape = part->shape.get();
        cb.filter = &filter_;
        cb.motion = motion;
        // The sweep collides as the body does, not with the callback's default group and mask.
        cb.m_collisionFilterGroup = b.body->getBroadphaseHandle()->m_collisionFilterGroup;
        cb.m_collisionFilterMask = b.body->getBroadphaseHandle()->m_collisionFilterMask;
        dynamics_.convexSweepTest(static_cast<const btConvexShape*>(part->shape.get()), from, to, cb, 0);
        // All parts share one motion, so their fractions compare directly.
        if (!cb.met || cb.m_closestHitFraction >= best) continue;
        best = cb.m_closestHitFraction;
        met = cb.met;
        hit.point = toHost(cb.point);
        hit.normal = toHost(cb.normal.normalized());
    }
    if (!met) return false;
    // A fraction of 0.25 over a reach of 8 is a distance of 2.
    hit.distance = best * reach;
    hit.collider = met->component;
    // A collider without a body gives a null rigidbody.
    hit.rigidbody = met->body ? met->body->component : nullptr;
    hit.transform = &met->component->transform();
    hit.gameObject = &met->component->gameObject();
    return true;
}

} // namespace engine

namespace host {

bool Rigidbody::sweepTest(Vec3 direction, RaycastHit& hit, float maxDistance) const {
    return record_ && engine::PhysicsWorld::of(world()).sweepBody(*record_, direction, maxDistance, hit);
}

} // namespace host
