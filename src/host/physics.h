#pragma once
// Rigid bodies, colliders and scene queries. Components hold the designer
// values; the engine owns the simulation and reads them before every step,
// so a value changed by code takes effect at the next physics step.
//
// Physics runs on Bullet (engine/physics/). Transforms moved by code are pushed into the simulation before
// each step and the result written back after it; contacts and trigger overlaps are read after the step and
// handed to the hooks of both objects in a fixed order. A query that starts inside a collider skips it.
// Trigger events need a rigid body on one side. Bodies sleep as Bullet's do and wake when code moves them,
// sets a velocity, applies a force or touches their layer rules, or a collider near them moves or goes;
// solid colliders without a body rest like static bodies, triggers stay awake. Colliders and bodies sit in
// lists with an index per entry, so removal is constant-time and creation order is kept. A dynamic body
// moving more than 0.1 per step is swept toward what stands still and meets it as a contact, so fast
// landings do not sink. Code that moves a body directly should sweep it (Rigidbody::sweepTest) and slide
// rather than teleport: the solver pushes an overlapping body back by only about a fifth of the overlap per
// step. Joints (host/joints.h) hold a body to another or to the world from the rest pose they were first
// made in; jointed bodies never collide, and a joint goes down with either body; a part that a fast-turning
// limb pulled off its joint (or well past a limit) is put back after the step, moving on with its connected
// part; bodies jointed to moving bodies sleep after half a second calm, not Bullet's two. A free body below
// another free body is written back again after it (at most a fixed number of passes). A body that detects no
// collisions (Rigidbody::detectCollisions) leaves the simulation while kinematic; its riders always do. Two
// colliders can ignore each other (Physics::ignoreCollision): the broadphase filter drops the pair when every
// collider of one body ignores every collider of the other, and Bullet's compound child-pair hooks drop
// single parts otherwise; queries are never filtered. No non-finite pose or velocity crosses between the host
// and Bullet: the object is held at its last finite pose, with one error per object. Designer numbers carry
// ranges (host/reflect.h, .range) checked at load and by the runner's set.
#include "host/component.h"
#include "host/game_object.h"
#include "host/math.h"
#include "host/reflect.h"

#include <limits>
#include <vector>

namespace engine {
struct PhysicsBody;
struct PhysicsCollider;
class PhysicsWorld;
} // namespace engine

namespace host {

class Rigidbody;
struct RaycastHit;

inline constexpr int kLayerCount = 32;
inline constexpr int kAllLayers = -1;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Whether queries report trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 extents; // half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2; }
    bool contains(Vec3 p) const;
};

enum class ColliderShape { Box, Sphere, Capsule };

class Collider : public Component {
public:
    Vec3 center;
    // May change at run time: contacts and trigger events follow from the next step.
    bool isTrigger = false;

    Collider() = default;
    Collider(const Collider& o) : Component(o), center(o.center), isTrigger(o.isTrigger) {}

    virtual ColliderShape shape() const = 0;
    // The body this collider moves with: on its object or the nearest parent.
    Rigidbody* attachedRigidbody() const;
    // World bounds as the simulation placed the collider; empty at the
    // transform's position while disabled.
    Bounds bounds() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class engine::PhysicsWorld;
    engine::PhysicsCollider* record_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::one();
    ColliderShape shape() const override { return ColliderShape::Box; }
    static void reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    static void reflect(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;  // end to end, caps included
    int direction = 1; // axis of the height: 0 X, 1 Y, 2 Z
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    static void reflect(TypeBuilder<CapsuleCollider>& t);
};

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool any(RigidbodyConstraints c, RigidbodyConstraints flags) {
    return (static_cast<int>(c) & static_cast<int>(flags)) != 0;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0; // velocity scaled by 1 / (1 + drag * step) each step
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by code (or its transform), pushes dynamic bodies. A switch at
    // run time keeps the pose; a body made dynamic keeps the velocity it had
    // (the motion it was moved with, or one code set since), one made
    // kinematic stops.
    bool isKinematic = false;
    // Off: the body and its colliders meet nothing, raise no trigger event and
    // are seen by no query; a kinematic one then costs the simulation nothing
    // (a ragdoll's bones while the animation carries them).
    bool detectCollisions = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Rigidbody() = default;
    Rigidbody(const Rigidbody& o)
        : Component(o), mass(o.mass), drag(o.drag), angularDrag(o.angularDrag), useGravity(o.useGravity),
          isKinematic(o.isKinematic), detectCollisions(o.detectCollisions), constraints(o.constraints) {}

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // Degrees per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 degreesPerSecond);
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A force applied at a world point, so it turns the body as well; wakes it.
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // The velocity of the body's material at a world point, spin included.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    // The body's pose; setting it teleports the body and its transform.
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    // Moves the body to the pose at the next step (kinematic bodies sweep
    // there and push what they meet).
    void movePosition(Vec3 p);
    void moveRotation(Quat q);

    void setFreezeRotation(bool freeze);

    // The first collider the body's solid colliders would meet moved
    // `maxDistance` along `direction`: only what they collide with, never their
    // own body's colliders or triggers, and a surface already touched only
    // when the move goes into it. The hit distance is how far they get.
    bool sweepTest(Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity) const;

    void onEnable() override;
    void onDisable() override;

    static void reflect(TypeBuilder<Rigidbody>& t);

private:
    friend class engine::PhysicsWorld;
    engine::PhysicsBody* record_ = nullptr;
    Vec3 velocity_; // kept while no engine body exists
    Vec3 angularVelocity_;
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<Transform> transform;
    Ref<GameObject> gameObject;
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal; // towards the receiving object
    float separation = 0;
};

// Handed to onCollisionEnter of each side; "other" fields name the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

class Physics {
public:
    virtual ~Physics() = default;

    virtual Vec3 gravity() const = 0;
    virtual void setGravity(Vec3 g) = 0;
    // Layer pairs that neither collide nor raise trigger or collision events.
    virtual void ignoreLayerCollision(int a, int b, bool ignore = true) = 0;
    virtual bool getIgnoreLayerCollision(int a, int b) const = 0;
    // One collider pair that neither collides nor raises trigger or collision
    // events; queries still see both. Kept while either is disabled or its
    // body changes, dropped when either is destroyed.
    virtual void ignoreCollision(Collider& a, Collider& b, bool ignore = true) = 0;
    virtual bool getIgnoreCollision(const Collider& a, const Collider& b) const = 0;
    // Pushes transforms moved by code into the simulation before a query
    // (each physics step does this on its own).
    virtual void syncTransforms() = 0;

    // Queries skip colliders that contain their starting shape.
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide) {
        return castRay(origin, direction, maxDistance, layerMask, triggers, &hit);
    }
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, int layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::Collide) {
        return castRay(origin, direction, maxDistance, layerMask, triggers, nullptr);
    }
    // Every collider along the ray, nearest first.
    virtual std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                               int layerMask = kAllLayers,
                                               QueryTriggers triggers = QueryTriggers::Collide) = 0;
    bool linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Collide) {
        return castRay(start, end - start, (end - start).magnitude(), layerMask, triggers, &hit);
    }
    bool linecast(Vec3 start, Vec3 end, int layerMask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Collide) {
        return castRay(start, end - start, (end - start).magnitude(), layerMask, triggers, nullptr);
    }
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                    int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide) {
        return castShape(origin, origin, radius, direction, maxDistance, layerMask, triggers, &hit);
    }
    // A capsule between the centres of its two end spheres.
    bool capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction, RaycastHit& hit,
                     float maxDistance = kInfinity, int layerMask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Collide) {
        return castShape(point1, point2, radius, direction, maxDistance, layerMask, triggers, &hit);
    }

    virtual std::vector<Collider*> overlapSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                                                 QueryTriggers triggers = QueryTriggers::Collide) = 0;
    virtual std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents,
                                              Quat orientation = Quat::identity(), int layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide) = 0;
    virtual std::vector<Collider*> overlapCapsule(Vec3 point1, Vec3 point2, float radius,
                                                  int layerMask = kAllLayers,
                                                  QueryTriggers triggers = QueryTriggers::Collide) = 0;
    bool checkSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::Collide) {
        return !overlapSphere(center, radius, layerMask, triggers).empty();
    }
    bool checkBox(Vec3 center, Vec3 halfExtents, Quat orientation = Quat::identity(),
                  int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide) {
        return !overlapBox(center, halfExtents, orientation, layerMask, triggers).empty();
    }
    bool checkCapsule(Vec3 point1, Vec3 point2, float radius, int layerMask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::Collide) {
        return !overlapCapsule(point1, point2, radius, layerMask, triggers).empty();
    }

protected:
    virtual bool castRay(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                         QueryTriggers triggers, RaycastHit* hit) = 0;
    virtual bool castShape(Vec3 point1, Vec3 point2, float radius, Vec3 direction, float maxDistance,
                           int layerMask, QueryTriggers triggers, RaycastHit* hit) = 0;
};

} // namespace host
