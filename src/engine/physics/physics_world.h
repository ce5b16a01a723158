#pragma once
// The Bullet world behind host::Physics: one per host world, stepped by the
// frame loop at the fixed step.
#include "engine/physics/contact_events.h"
#include "engine/physics/physics_records.h"
#include "engine/subsystem.h"
#include "host/world.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

class PhysicsWorld final : public Subsystem, public host::Physics {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    static PhysicsWorld& of(host::World& world) { return static_cast<PhysicsWorld&>(world.physics()); }

    host::Vec3 gravity() const override { return gravity_; }
    void setGravity(host::Vec3 g) override;
    void ignoreLayerCollision(int a, int b, bool ignore) override;
    bool getIgnoreLayerCollision(int a, int b) const override;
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
    // Places a body (and, for a dynamic one, its transform) at once.
    void teleport(PhysicsBody& b, const btTransform& t);

    btDiscreteDynamicsWorld& dynamics() { return dynamics_; }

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
    void writeBack();
    std::vector<host::Collider*> overlap(btCollisionShape& shape, const btTransform& at, int layerMask,
                                         host::QueryTriggers triggers);
    bool layersCollide(int a, int b) const { return !((ignored_[a & 31] >> (b & 31)) & 1u); }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &config_};
    PairFilter filter_;
    std::vector<std::unique_ptr<PhysicsCollider>> colliders_; // creation order
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::uint64_t nextId_ = 1;
    std::array<std::uint32_t, host::kLayerCount> ignored_{};
    bool filterChanged_ = false;
    host::Vec3 gravity_{0, -9.81f, 0};
    ContactEvents events_;
};

} // namespace engine
