/*
 * Answers ray, sweep and overlap queries against the Bullet world. A query fills a callback with
 * its layer mask and trigger choice and hands it to Bullet, which asks needsCollision about a
 * candidate and then reports contacts to addSingleResult, where the Bullet object or shape is
 * mapped back to a PhysicsCollider. Rays and sweeps leave out colliders they start inside. Queries
 * that return several results sort them, with the collider id settling ties, so the order does not
 * depend on how Bullet walks its broadphase.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

namespace engine {

namespace {

// How far an unbounded query reaches.
constexpr float kFarReach = 1e5f;
// Sweep hits this close to the start are checked for a starting overlap.
constexpr float kStartSlack = 1e-3f;

// Replaces Bullet's own group and mask test for queries. An object with an empty filter mask is
// ignored; otherwise the bit for its layer must be set, so layer 3 passes mask 8 because 8 >> 3 is
// 1. The & 31 keeps the shift within the width of the mask, as a larger shift is undefined. The
// verdict covers a whole Bullet object, and so every part of a compound.
bool passes(const btBroadphaseProxy* proxy, unsigned mask, bool triggers) {
    if (proxy->m_collisionFilterMask == 0) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!((mask >> (o->getUserIndex2() & 31)) & 1u)) return false;
    return triggers || o->getUserIndex3() == 0;
}

host::RaycastHit makeHit(const PhysicsCollider& c, const btVector3& point, const btVector3& normal,
                         float distance) {
    host::RaycastHit h;
    h.point = toHost(point);
    // A zero normal is passed on as it is, since normalising it would divide by zero.
    h.normal = toHost(normal.fuzzyZero() ? normal : normal.normalized());
    h.distance = distance;
    h.collider = c.component;
    h.rigidbody = c.body ? c.body->component : nullptr;
    h.transform = &c.component->transform();
    h.gameObject = &c.component->gameObject();
    return h;
}

// Collects ray hits in one of two modes. With all set, it keeps every accepted hit and leaves the
// closest fraction alone, so Bullet goes on reporting farther ones; otherwise it holds at most one
// hit and shrinks the fraction to cut the search short. The plain fields have no defaults, so
// castAlong must fill them before the ray test.
struct RayCallback : btCollisionWorld::RayResultCallback {
    unsigned mask;
    bool triggers;
    bool all;
    btVector3 from;
    float reach;
    // The collider is kept beside its hit because raycastAll needs its id to break ties.
    std::vector<std::pair<const PhysicsCollider*, host::RaycastHit>> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return passes(proxy, mask, triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound Bullet puts the child's index in m_triangleIndex; -1 stands for an object
        // without parts.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const PhysicsCollider* c = colliderOf(r.m_collisionObject, part);
        // Returning the fraction unchanged discards this hit without clipping the ray, so surfaces
        // beyond a collider that holds the start are still found.
        if (!c || containsPoint(*c, colliderPose(*c), from)) return m_closestHitFraction;
        if (!all && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // A local normal is a direction, so only the object's rotation applies to it, not its
        // position.
        const btVector3 normal =
            normalInWorld ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Bullet reports a fraction of the ray: 0.25 of a reach of 40 is a distance of 10.
        const float distance = r.m_hitFraction * reach;
        // The point is placed along the ray by the caller, from the distance.
        host::RaycastHit hit = makeHit(*c, from, normal, distance);
        if (all) {
            hits.emplace_back(c, hit);
            return m_closestHitFraction;
        }
        hits.assign(1, {c, hit});
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

// Keeps the nearest hit of a swept shape. castShape must set the fields without defaults, the
// probe included, before the sweep starts.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    unsigned mask;
    bool triggers;
    float reach;
    btCollisionWorld* world;
    btCollisionObject* probe; // the swept shape at its start
    bool found = false;
    host::RaycastHit hit;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return passes(proxy, mask, triggers); }

    // Tells whether the probe, at its starting pose, touches or penetrates this one collider. The
    // pair test runs against the whole Bullet object, which may carry several colliders, so the
    // shape's user pointer picks out the right part.
    bool overlapsAtStart(const PhysicsCollider& c) {
        struct Probe : btCollisionWorld::ContactResultCallback {
            const PhysicsCollider* target;
            bool touching = false;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                     const btCollisionObjectWrapper* w1, int, int) override {
                // Either side may be the target, as the order of the pair is Bullet's choice. A
                // positive distance is a gap and does not count.
                if (cp.getDistance() <= 0 && (w0->getCollisionShape()->getUserPointer() == target ||
                                              w1->getCollisionShape()->getUserPointer() == target))
                    touching = true;
                return 0;
            }
        } test;
        test.target = &c;
        world->contactPairTest(probe, const_cast<btCollisionObject*>(&collisionObject(c)), test);
        return test.touching;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const PhysicsCollider* c = colliderOf(r.m_hitCollisionObject, part);
        if (!c) return m_closestHitFraction;
        // Only hits within kStartSlack of the start pay for the extra contact test: with a reach
        // of 100, a fraction of 0.000005 is 0.0005 units and is checked, while 0.01 is a whole
        // unit and is not. A shape that starts close but apart still reports its hit.
        if (r.m_hitFraction * reach <= kStartSlack && overlapsAtStart(*c)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorld ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, m_hitPointLocal is in world space for convex sweeps, so it is used
        // without a transform.
        hit = makeHit(*c, r.m_hitPointLocal, normal, r.m_hitFraction * reach);
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    unsigned mask;
    bool triggers;
    const btCollisionObject* probe;
    std::vector<PhysicsCollider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return passes(proxy, mask, triggers); }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // The probe can arrive as either wrapper, so the collider is looked up on the opposite
        // one.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        auto* c = static_cast<PhysicsCollider*>(other->getCollisionShape()->getUserPointer());
        // One collider can yield several contact points, so it is added just once.
        if (c && cp.getDistance() <= 0 && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

// Builds a capsule whose end spheres are centred on p1 and p2, and writes its pose to at. Bullet's
// capsule lies along y and its height excludes the caps: points (0, 0, 0) and (0, 0, 4) with
// radius 0.5 give height 4, centre (0, 0, 2) and y turned onto z, 5 units from tip to tip.
btCapsuleShape capsuleBetween(host::Vec3 p1, host::Vec3 p2, float radius, btTransform& at) {
    const btVector3 a = toBt(p1), b = toBt(p2);
    const btVector3 axis = b - a;
    const float length = axis.length();
    at.setIdentity();
    at.setOrigin((a + b) * 0.5f);
    // Points that coincide define no axis; the rotation stays identity and the division by zero is
    // avoided.
    if (length > 1e-6f) at.setRotation(shortestArcQuat(btVector3(0, 1, 0), axis / length));
    return btCapsuleShape(radius, length);
}

} // namespace

namespace {
// Expects dir to have unit length, because hit distances are computed as fractions of reach.
void castAlong(btCollisionWorld& world, host::Vec3 origin, host::Vec3 dir, float maxDistance, int layerMask,
               host::QueryTriggers triggers, bool all, RayCallback& cb) {
    cb.mask = static_cast<unsigned>(layerMask);
    cb.triggers = triggers == host::QueryTriggers::Collide;
    cb.all = all;
    cb.from = toBt(origin);
    // An infinite distance has to become finite here: infinity times a zero component of dir would
    // be NaN.
    cb.reach = std::min(maxDistance, kFarReach);
    world.rayTest(cb.from, cb.from + toBt(dir) * cb.reach, cb);
}
} // namespace

bool PhysicsWorld::castRay(host::Vec3 origin, host::Vec3 direction, float maxDistance, int layerMask,
                           host::QueryTriggers triggers, host::RaycastHit* hit) {
    const host::Vec3 dir = direction.normalized();
    // The negated comparison also turns away a NaN distance, which a plain test for less than zero
    // would let through.
    if (dir == host::Vec3{} || !(maxDistance >= 0)) return false;
    RayCallback cb;
    castAlong(dynamics_, origin, dir, maxDistance, layerMask, triggers, false, cb);
    if (cb.hits.empty()) return false;
    // Callers that only need a yes or no may pass null.
    if (hit) {
        *hit = cb.hits.front().second;
        hit->point = origin + dir * hit->distance;
    }
    return true;
}

std::vector<host::RaycastHit> PhysicsWorld::raycastAll(host::Vec3 origin, host::Vec3 direction,
                                                       float maxDistance, int layerMask,
                                                       host::QueryTriggers triggers) {
    const host::Vec3 dir = direction.normalized();
    if (dir == host::Vec3{} || !(maxDistance >= 0)) return {};
    RayCallback cb;
    castAlong(dynamics_, origin, dir, maxDistance, layerMask, triggers, true, cb);
    // Hits at equal distance, such as two coplanar faces, are ordered by collider id.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                      : a.first->id < b.first->id;
    });
    std::vector<host::RaycastHit> out;
    out.reserve(cb.hits.size());
    for (auto& [c, h] : cb.hits) {
        h.point = origin + dir * h.distance;
        out.push_back(h);
    }
    return out;
}

bool PhysicsWorld::castShape(host::Vec3 point1, host::Vec3 point2, float radius, host::Vec3 direction,
                             float maxDistance, int layerMask, host::QueryTriggers triggers,
                             host::RaycastHit* hit) {
    const host::Vec3 dir = direction.normalized();
    if (dir == host::Vec3{} || !(maxDistance >= 0) || !(radius > 0)) return false;
    btTransform from;
    btCapsuleShape capsule = capsuleBetween(point1, point2, radius, from);
    btSphereShape sphere(radius);
    // When the points coincide a plain sphere is swept instead, at the pose capsuleBetween has
    // already set to that point.
    btConvexShape& shape = point1 == point2 ? static_cast<btConvexShape&>(sphere) : capsule;
    // The probe is not added to the world; it exists for overlapsAtStart, while the sweep takes
    // the shape itself.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(from);
    SweepCallback cb;
    cb.mask = static_cast<unsigned>(layerMask);
    cb.triggers = triggers == host::QueryTriggers::Collide;
    cb.reach = std::min(maxDistance, kFarReach);
    cb.world = &dynamics_;
    cb.probe = &probe;
    btTransform to = from;
    // Only the origin moves, so the shape keeps its orientation along the sweep.
    to.setOrigin(from.getOrigin() + toBt(dir) * cb.reach);
    dynamics_.convexSweepTest(&shape, from, to, cb, 0);
    if (!cb.found) return false;
    if (hit) *hit = cb.hit;
    return true;
}

std::vector<host::Collider*> PhysicsWorld::overlap(btCollisionShape& shape, const btTransform& at,
                                                   int layerMask, host::QueryTriggers triggers) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    OverlapCallback cb;
    cb.mask = static_cast<unsigned>(layerMask);
    cb.triggers = triggers == host::QueryTriggers::Collide;
    cb.probe = &probe;
    dynamics_.contactTest(&probe, cb);
    // Contacts arrive in Bullet's order, so sorting by id makes the result repeatable.
    std::sort(cb.found.begin(), cb.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
    std::vector<host::Collider*> out;
    out.reserve(cb.found.size());
    for (PhysicsCollider* c : cb.found)
        out.push_back(c->component);
    return out;
}

std::vector<host::Collider*> PhysicsWorld::overlapSphere(host::Vec3 center, float radius, int layerMask,
                                                         host::QueryTriggers triggers) {
    btSphereShape shape(radius);
    return overlap(shape, pose(center, host::Quat::identity()), layerMask, triggers);
}

std::vector<host::Collider*> PhysicsWorld::overlapBox(host::Vec3 center, host::Vec3 halfExtents,
                                                      host::Quat orientation, int layerMask,
                                                      host::QueryTriggers triggers) {
    btBoxShape shape(toBt(halfExtents));
    // The margin may not exceed the thinnest half extent, or the core box inside it would get a
    // negative size: half extents (1, 0.01, 1) allow at most 0.01.
    shape.setMargin(std::min({kBoxMargin, halfExtents.x, halfExtents.y, halfExtents.z}));
    return overlap(shape, pose(center, orientation), layerMask, triggers);
}

std::vector<host::Collider*> PhysicsWorld::overlapCapsule(host::Vec3 point1, host::Vec3 point2, float radius,
                                                          int layerMask, host::QueryTriggers triggers) {
    btTransform at;
    // Fills at before overlap reads it. Coincident points give a capsule of zero height, which
    // covers the same space as a sphere.
    btCapsuleShape shape = capsuleBetween(point1, point2, radius, at);
    return overlap(shape, at, layerMask, triggers);
}

} // namespace engine
