#pragma once
// What the physics world keeps per collider and per body.
#include "engine/physics/bullet_math.h"
#include "host/joints.h"
#include "host/physics.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Collision object user index: what its user pointer names.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };
// Broadphase filter of everything that collides.
inline constexpr int kColliderGroup = btBroadphaseProxy::DefaultFilter;
inline constexpr int kColliderMask = btBroadphaseProxy::AllFilter;

// The values a collider's Bullet shape is built from.
struct ShapeParams {
    host::ColliderShape kind = host::ColliderShape::Box;
    host::Vec3 size;
    float radius = 0;
    float height = 0;
    int direction = 1;
    host::Vec3 scale;
    bool operator==(const ShapeParams&) const = default;
};

struct PhysicsBody;
struct PhysicsJoint;

struct PhysicsCollider {
    host::Collider* component = nullptr;
    std::uint64_t id = 0;        // creation order, for a deterministic event order
    std::size_t index = 0;       // place in the world's list
    PhysicsBody* body = nullptr; // the attached body, if any
    bool inCompound = false;     // a solid part of body's shape, else `object` is its own
    ShapeParams params;
    bool trigger = false;
    int layer = 0;
    btTransform local = btTransform::getIdentity(); // relative to the body, or the object pose
    // The host values the collider was last placed from.
    host::Vec3 center;
    host::Vec3 placedPosition;
    host::Quat placedRotation;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    // Colliders in the simulation this one neither touches nor reports, both ways.
    std::vector<PhysicsCollider*> ignoring;
    bool reportedNonFinite = false; // its one error for a pose that is not a number
};

struct PhysicsBody {
    host::Rigidbody* component = nullptr;
    std::uint64_t id = 0;
    std::size_t index = 0;
    std::vector<PhysicsCollider*> parts;  // solid colliders, in the body's shape
    std::vector<PhysicsCollider*> riders; // triggers moving with the body
    std::vector<PhysicsJoint*> joints;    // those holding it now
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> body;
    // Values last pushed to Bullet.
    float mass = -1;
    bool kinematic = false;
    bool detects = true;
    bool gravity = true;
    host::RigidbodyConstraints constraints = host::RigidbodyConstraints::None;
    int layer = 0;
    bool awake = true;    // as of the last write-back
    bool stirred = false; // woken by code since the last step
    // The transform pose last written by the simulation; a different one
    // means code moved the object.
    host::Vec3 writtenPosition;
    host::Quat writtenRotation;
    // Where the last two steps left it, for drawing between them.
    btTransform stepFrom = btTransform::getIdentity();
    btTransform stepTo = btTransform::getIdentity();
    // A kinematic body's move in the step under way: a parked one takes its velocity from it.
    std::uint64_t movedInStep = 0;
    btTransform movedFrom = btTransform::getIdentity();
    btTransform movedTo = btTransform::getIdentity();
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    host::Vec3 movePosition;
    host::Quat moveRotation;
    bool reportedNonFinite = false; // its one error for a pose or motion that is not a number
};

// The designer values a joint's constraint is made from.
struct JointParams {
    host::JointKind kind = host::JointKind::Character;
    host::Vec3 anchor;
    host::Vec3 axis;
    host::Vec3 swingAxis;
    float lowTwist = 0, highTwist = 0, swing1 = 0, swing2 = 0;
    bool useLimits = false;
    float minAngle = 0, maxAngle = 0;
    bool collide = false;
    bool operator==(const JointParams&) const = default;
};

struct PhysicsJoint {
    host::Joint* component = nullptr;
    std::size_t index = 0;
    JointParams params;
    // The rest pose: the shared joint frame in the world (or the connected
    // body) and in the object's body, as first made for these two bodies.
    host::Ref<host::Rigidbody> framedOwn, framedConnected;
    bool framed = false;
    btTransform restConnected = btTransform::getIdentity();
    btTransform restOwn = btTransform::getIdentity();
    // While the constraint exists.
    PhysicsBody* own = nullptr;
    PhysicsBody* connected = nullptr; // none: the world
    std::unique_ptr<btTypedConstraint> constraint;
    // The connected body went: nothing is held while the field names it.
    bool lost = false;
    host::Handle lostHandle;
};

inline constexpr float kBoxMargin = 0.01f;

// Shape construction and tests on it (physics_shapes.cpp).
ShapeParams shapeParams(const host::Collider& c);
std::unique_ptr<btCollisionShape> buildShape(const ShapeParams& p);
// The collider's pose inside its object, scale applied to the centre.
btTransform centerOffset(const host::Collider& c);
// Whether a world point lies inside the collider placed at `world`.
bool containsPoint(const PhysicsCollider& c, const btTransform& world, const btVector3& p);

} // namespace engine

namespace engine {

// The collider a collision object (and, for a body, a part index) stands for.
inline PhysicsCollider* colliderOf(const btCollisionObject* o, int part) {
    const btCollisionShape* s = o->getCollisionShape();
    if (!s->isCompound()) return static_cast<PhysicsCollider*>(s->getUserPointer());
    const auto* compound = static_cast<const btCompoundShape*>(s);
    if (part < 0 || part >= compound->getNumChildShapes()) return nullptr;
    return static_cast<PhysicsCollider*>(compound->getChildShape(part)->getUserPointer());
}

// Where the collider sits in the world, as the simulation has it.
inline btTransform colliderPose(const PhysicsCollider& c) {
    if (c.inCompound) return c.body->body->getWorldTransform() * c.local;
    return c.object->getWorldTransform();
}

inline const btCollisionObject& collisionObject(const PhysicsCollider& c) {
    return c.inCompound ? *c.body->body : *c.object;
}

inline bool ignores(const PhysicsCollider& a, const PhysicsCollider& b) {
    return std::find(a.ignoring.begin(), a.ignoring.end(), &b) != a.ignoring.end();
}

} // namespace engine

namespace engine {

// Whether a joint holds the two bodies together and keeps them from colliding.
inline bool jointedApart(const PhysicsBody& a, const PhysicsBody* b) {
    for (const PhysicsJoint* j : a.joints)
        if (!j->params.collide &&
            ((j->own == &a && j->connected == b) || (j->connected == &a && j->own == b)))
            return true;
    return false;
}

} // namespace engine
