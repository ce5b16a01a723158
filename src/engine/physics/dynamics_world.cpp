/*
 * Adds swept contacts to Bullet's discrete world, so that a body about to reach a static or
 * kinematic surface is slowed to arrive at it rather than pass into it. In each step
 * `createPredictiveContacts` picks the bodies worth checking, `sweep` casts their convex shapes
 * along the step's motion, and `SweepResult` chooses the nearest hit that counts. A hit becomes a
 * contact point with a positive gap for the solver. `stoppedShort_` carries the bodies halted
 * before a surface into the next step, where they are swept even when slow.
 */
#include "engine/physics/dynamics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

namespace engine {

namespace {

// Collects the nearest hit that truly blocks the body. Returning the current closest fraction
// unchanged rejects a hit and lets the sweep go on looking.
struct SweepResult : btCollisionWorld::ClosestConvexResultCallback {
    SweepResult(btRigidBody& self, const btCollisionShape& shape, const btOverlapFilterCallback& filter,
                const btVector3& from, const btVector3& to, btScalar timeStep)
        : ClosestConvexResultCallback(from, to), self(self), shape(shape), filter(filter), motion(to - from),
          timeStep(timeStep) {
        // Copies the body's own filter bits so the base class test treats the sweep like the body.
        // The body must have a broadphase proxy, which createPredictiveContacts checks.
        m_collisionFilterGroup = self.getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = self.getBroadphaseHandle()->m_collisionFilterMask;
    }

    // Only what stands still or is driven by code: moving bodies meet each
    // other through their ordinary contacts, and a pile would cost a sweep per
    // neighbour.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other->isStaticOrKinematicObject() && ClosestConvexResultCallback::needsCollision(proxy) &&
               filter.needBroadphaseCollision(self.getBroadphaseHandle(), proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btCollisionObject* other = r.m_hitCollisionObject;
        if (other == &self || !other->hasContactResponse()) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorld ? r.m_hitNormalLocal : other->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Measured against the surface's own movement. A body falling 0.5 a step above a platform
        // sinking 0.8 has a relative motion of 0.3 upwards, along the normal, so the hit is
        // dropped.
        btVector3 relative = motion;
        if (const btRigidBody* body = btRigidBody::upcast(other))
            relative -= body->getLinearVelocity() * timeStep;
        // Surfaces the body slides along or leaves are not in its way.
        if (normal.dot(relative) >= 0) return m_closestHitFraction;
        // For a compound Bullet reports the child's index in this field; -1 stands for no part
        // information.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // Parts kept apart from what they meet are swept through it, as they would move.
        if (gCompoundChildShapePairCallback &&
            !gCompoundChildShapePairCallback(&shape, partShape(*other, part)))
            return m_closestHitFraction;
        hitPart = part;
        ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
        // Normalised because `sweep` takes the gap from a dot product with it, which is a length
        // only for a unit normal.
        m_hitNormalWorld = normal.normalized();
        return m_closestHitFraction;
    }

    // Falls back to the whole shape when it is not a compound or the index names no child.
    static const btCollisionShape* partShape(const btCollisionObject& o, int part) {
        const btCollisionShape* s = o.getCollisionShape();
        if (!s->isCompound()) return s;
        const auto* compound = static_cast<const btCompoundShape*>(s);
        return part >= 0 && part < compound->getNumChildShapes() ? compound->getChildShape(part) : s;
    }

    btRigidBody& self;
    const btCollisionShape& shape;
    const btOverlapFilterCallback& filter;
    btVector3 motion;
    btScalar timeStep;
    int hitPart = -1;
};

} // namespace

DynamicsWorld::DynamicsWorld(btCollisionDispatcher& dispatcher, btBroadphaseInterface& broadphase,
                             btConstraintSolver& solver, btCollisionConfiguration& config,
                             const btOverlapFilterCallback& filter)
    : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &config), filter_(&filter) {}

// Returns the remaining predictive manifolds to the dispatcher, which must therefore still exist.
DynamicsWorld::~DynamicsWorld() { releasePredictiveContacts(); }

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    // The base call releases the previous step's predictive manifolds, so it has to run before new
    // ones are added.
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    std::vector<const btCollisionObject*> stoppedShort;
    // Takes last step's list for lookup and leaves the member empty for `sweep` to fill.
    std::swap(stoppedShort, stoppedShort_);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& b = *m_nonStaticRigidBodies[i];
        const btBroadphaseProxy* proxy = b.getBroadphaseHandle();
        if (b.isStaticOrKinematicObject() || !b.isActive() || !b.hasContactResponse() || !proxy ||
            !proxy->m_collisionFilterMask)
            continue;
        // The sweep follows the body's translation only.
        const btVector3 motion = b.getLinearVelocity() * timeStep;
        // A body stopped short of a surface last step still moves towards it,
        // too slowly to count as fast but fast enough to sink in.
        if (motion.fuzzyZero() || (motion.length2() < kFastMotion * kFastMotion &&
                                   !std::binary_search(stoppedShort.begin(), stoppedShort.end(), &b)))
            continue;
        // Bullet can sweep only convex shapes, so a compound is swept child by child, each from
        // its own world pose, and other shapes are passed over.
        const btCollisionShape* shape = b.getCollisionShape();
        if (shape->isConvex()) {
            sweep(b, static_cast<const btConvexShape&>(*shape), b.getWorldTransform(), motion, timeStep, -1);
        } else if (shape->isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(*shape);
            for (int part = 0; part < compound.getNumChildShapes(); ++part)
                if (compound.getChildShape(part)->isConvex())
                    sweep(b, static_cast<const btConvexShape&>(*compound.getChildShape(part)),
                          b.getWorldTransform() * compound.getChildTransform(part), motion, timeStep, part);
        }
    }
    // Sorted for the next step's binary search. A compound body may appear once per part, which
    // does no harm there.
    std::sort(stoppedShort_.begin(), stoppedShort_.end());
}

void DynamicsWorld::sweep(btRigidBody& body, const btConvexShape& shape, const btTransform& from,
                          const btVector3& motion, btScalar timeStep, int part) {
    btTransform to = from;
    to.setOrigin(from.getOrigin() + motion);
    SweepResult result(body, shape, *filter_, from.getOrigin(), to.getOrigin(), timeStep);
    convexSweepTest(&shape, from, to, result);
    if (!result.hasHit()) return;
    // With a motion of 2 downwards, a hit at fraction 0.25 and an upward normal, the travel is 0.5
    // downwards and the gap 0.5.
    const btVector3 travel = motion * result.m_closestHitFraction;
    const btVector3& normal = result.m_hitNormalWorld;
    // A sweep that starts touching reports no gap at all.
    const btScalar gap = std::max(btScalar(0), -travel.dot(normal));
    // A body already touching has no gap and is not listed, so next step it is swept only if fast.
    if (gap > 0) stoppedShort_.push_back(&body);
    // The point of the shape that would touch first, where it is now and where it would touch.
    const btVector3 onSurface = result.m_hitPointWorld;
    const btVector3 onBody = onSurface - travel;
    auto* other = const_cast<btCollisionObject*>(result.m_hitCollisionObject);
    // The manifold belongs to the dispatcher; listing it in `m_predictiveManifolds` is what gets
    // it released later.
    btPersistentManifold* manifold = m_dispatcher1->getNewManifold(&body, other);
    m_predictiveManifolds.push_back(manifold);
    // Given a positive distance, the solver removes only the approach speed that would carry the
    // body beyond the gap within the step. ContactEvents::collect skips such points, as nothing
    // touches yet.
    btManifoldPoint point(body.getWorldTransform().invXform(onBody),
                          other->getWorldTransform().invXform(onSurface), normal, gap);
    point.m_positionWorldOnA = onBody;
    point.m_positionWorldOnB = onSurface;
    point.m_index0 = part;
    point.m_index1 = result.hitPart;
    point.m_combinedFriction = gCalculateCombinedFrictionCallback(&body, other);
    // No bounce: the body has not reached the surface, and restitution would turn it back in
    // mid-air.
    point.m_combinedRestitution = 0;
    // The flag marks the point as predictive; without it Bullet asserts that the distance is
    // within its contact breaking threshold, which a gap may exceed.
    manifold->addManifoldPoint(point, true);
}

} // namespace engine
