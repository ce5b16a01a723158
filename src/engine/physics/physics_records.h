#pragma once
// What the physics world keeps per collider and per body.
#include "engine/physics/bullet_math.h"
#include "host/physics.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Collision object user index: what its user pointer names.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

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
};

struct PhysicsBody {
    host::Rigidbody* component = nullptr;
    std::uint64_t id = 0;
    std::size_t index = 0;
    std::vector<PhysicsCollider*> parts;  // solid colliders, in the body's shape
    std::vector<PhysicsCollider*> riders; // triggers moving with the body
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> body;
    // Values last pushed to Bullet.
    float mass = -1;
    bool kinematic = false;
    bool gravity = true;
    host::RigidbodyConstraints constraints = host::RigidbodyConstraints::None;
    int layer = 0;
    bool awake = true;    // as of the last write-back
    bool stirred = false; // woken by code since the last step
    // The transform pose last written by the simulation; a different one
    // means code moved the object.
    host::Vec3 writtenPosition;
    host::Quat writtenRotation;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    host::Vec3 movePosition;
    host::Quat moveRotation;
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

} // namespace engine
