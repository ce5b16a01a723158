#pragma once
// The Bullet world behind host::Physics: one per host world, stepped by the
// frame loop at the fixed step.
//
// No pose or velocity that is not a finite number crosses between the host
// and Bullet, either way: the object keeps its last finite pose (a body at
// rest, back in the simulation) and one error names it, once per object.
//
// New colliders and bodies reach Bullet's broadphase in batches
// (static_broadphase.h): a scene's static colliders go in together as one
// balanced branch, so large scenes load in time about linear in their props,
// and static colliders going in are never tested against each other.
#include "engine/physics/contact_events.h"
#include "engine/physics/dynamics_world.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/record_list.h"
#include "engine/physics/static_broadphase.h"
#include "engine/subsystem.h"
#include "host/world.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// Passes of the write-back over bodies with a parent: levels of bodies nested in bodies.
inline constexpr int kWritePasses = 16;

class PhysicsWorld final : public Subsystem, public host::Physics {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld& of(host::World& world) { return static_cast<PhysicsWorld&>(world.physics()); }

    host::Vec3 gravity() const override { return gravity_; }
    void setGravity(host::Vec3 g) override;
    void ignoreLayerCollision(int a, int b, bool ignore) override;
    bool getIgnoreLayerCollision(int a, int b) const override;
    void ignoreCollision(host::Collider& a, host::Collider& b, bool ignore) override;
    bool getIgnoreCollision(const host::Collider& a, const host::Collider& b) const override;
    void syncTransforms() override;

    std::vector<host::RaycastHit> raycastAll(host::Vec3 origin, host::Vec3 direction, float maxDistance,
                                             int layerMask, host::QueryTriggers triggers) override;
    std::vector<host::Collider*> overlapSphere(host::Vec3 center, float radius, int layerMask,
                                               host::QueryTriggers triggers) override;
    std::vector<host::Collider*> overlapBox(host::Vec3 center, host::Vec3 halfExtents, host::Quat orientation,
                                            int layerMask, host::QueryTriggers triggers) override;
    std::vector<host::Collider*> overlapCapsule(host::Vec3 point1, host::Vec3 point2, float radius,
                                                int layerMask, host::QueryTriggers triggers) override;

    void physicsStep(host::World& world, float dt) override;
    void objectDestroyed(host::GameObject& object) override;

    // Component side.
    void addCollider(host::Collider& c);
    void removeCollider(host::Collider& c);
    void addBody(host::Rigidbody& rb);
    void removeBody(host::Rigidbody& rb);
    void addJoint(host::Joint& j);
    void removeJoint(host::Joint& j);
    // Places a body (and, for a dynamic one, its transform) at once.
    void teleport(PhysicsBody& b, const btTransform& t);
    // Rigidbody::sweepTest for a body in the simulation (body_sweep.cpp).
    bool sweepBody(const PhysicsBody& b, host::Vec3 direction, float maxDistance, host::RaycastHit& hit);
    // Wakes a body for something code did to it.
    static void wake(PhysicsBody& b) {
        b.body->activate(true);
        b.stirred = true;
    }

    // The move that carries the body's object, and whatever rides it, from
    // its simulated pose to where it is drawn: `fraction` (0 to 1) of the way
    // from the step before the last to the last, so motion looks even when
    // frames and steps do not line up. None when code has moved the object
    // since the last step: it is drawn where it is.
    std::optional<btTransform> drawnMove(const host::Rigidbody& rb, float fraction) const;

    btDiscreteDynamicsWorld& dynamics() { return dynamics_; }
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t jointCount() const { return joints_.size(); }
    // Constraints in the simulation.
    int constraintCount() { return dynamics_.getNumConstraints(); }
    // Record slots held, holes left by removals included.
    std::size_t recordSlots() const { return colliders_.capacity() + bodies_.capacity(); }

protected:
    bool castRay(host::Vec3 origin, host::Vec3 direction, float maxDistance, int layerMask,
                 host::QueryTriggers triggers, host::RaycastHit* hit) override;
    bool castShape(host::Vec3 point1, host::Vec3 point2, float radius, host::Vec3 direction,
                   float maxDistance, int layerMask, host::QueryTriggers triggers,
                   host::RaycastHit* hit) override;

private:
    struct PairFilter : btOverlapFilterCallback {
        const PhysicsWorld* world = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    void attach(PhysicsCollider& r);
    void detach(PhysicsCollider& r);
    void rebuildBody(PhysicsBody& b);
    void applyBodyParams(PhysicsBody& b);
    void syncCollider(PhysicsCollider& r);
    void syncBody(PhysicsBody& b);
    void applyDrag(float dt);
    // A body that detects no collisions (body_parking.cpp): its riders leave
    // the simulation, and so does the body itself when kinematic, which then
    // takes its velocity from its moves here.
    void placeRiders(PhysicsBody& b);
    void moveParked(float dt);
    // Joints (physics_joints.cpp): made once both bodies are there, remade
    // when their values or bodies change, undone when a body goes.
    void syncJoints();
    void syncJoint(PhysicsJoint& j);
    void buildJoint(PhysicsJoint& j, PhysicsBody& own, PhysicsBody* connected);
    void unbuildJoint(PhysicsJoint& j);
    void updateJointEnabled(PhysicsJoint& j);
    void dampJoints(float dt);
    // Puts parts the step pulled off their joints or past their limits back (joint_projection.cpp).
    void projectJoints();
    // Lets jointed bodies that have calmed down fall asleep sooner than Bullet would.
    void settleJoints(float dt);
    // Drops the pairs a body and its riders have, so the filter sees them afresh.
    void refreshPairs(PhysicsBody& b);
    void writeBack();
    void keepStepPoses();
    // The body's pose onto its transform, through the local setters.
    void writePose(PhysicsBody& b);
    // A pose or motion that is not a number never enters the simulation nor leaves it
    // (physics_finite.cpp): the object stays at its last finite pose, with one error.
    void holdTransform(PhysicsBody& b);
    void holdSimulated(PhysicsBody& b);
    static void reportNonFinite(bool& reported, const host::GameObject& object);
    // Wakes sleeping bodies whose bounds meet the object's, before and after
    // code moves, reshapes or removes it.
    void wakeAround(const btCollisionObject& o);
    std::vector<host::Collider*> overlap(btCollisionShape& shape, const btTransform& at, int layerMask,
                                         host::QueryTriggers triggers);
    bool layersCollide(int a, int b) const { return !((ignored_[a & 31] >> (b & 31)) & 1u); }
    // Collider pairs ignored by code (collider_ignore.cpp), kept by handle so
    // they outlast the records of disabled colliders.
    struct IgnoredPair {
        host::Ref<host::Collider> a, b;
    };
    // Links a new record to the partners of its pairs that are in the simulation.
    void linkIgnores(PhysicsCollider& r);
    void unlinkIgnores(PhysicsCollider& r);
    void forgetIgnores(const host::Collider& c);
    // Drops the pairs of the collider's object, so the filter sees them afresh.
    void refreshIgnored(PhysicsCollider& r);
    // Whether every collider the one object stands for ignores every one of the other's.
    bool allIgnored(const btCollisionObject& a, const btCollisionObject& b) const;

    // Bullet's pools hold 4,096 contacts and pair algorithms, laid out when the world is made: most of a
    // short run's start. Small pools are laid out at once; past them Bullet allocates one by one.
    static btDefaultCollisionConstructionInfo smallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 64;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return info;
    }
    btDefaultCollisionConfiguration config_{smallPools()};
    btCollisionDispatcher dispatcher_{&config_};
    StaticBatchBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    PairFilter filter_;
    DynamicsWorld dynamics_{dispatcher_, broadphase_, solver_, config_, filter_};
    RecordList<PhysicsCollider> colliders_;
    RecordList<PhysicsBody> bodies_;
    RecordList<PhysicsJoint> joints_;
    std::vector<PhysicsBody*> written_; // with a parent, by the write-back under way
    std::uint64_t steps_ = 1;
    std::uint64_t nextId_ = 1;
    bool anyAsleep_ = false; // as of the last write-back
    std::array<std::uint32_t, host::kLayerCount> ignored_{};
    bool filterChanged_ = false;
    std::vector<IgnoredPair> ignoredPairs_;
    std::size_t ignoreLinks_ = 0; // records linked both ways, counted once
    host::Vec3 gravity_{0, -9.81f, 0};
    ContactEvents events_;
};

} // namespace engine
