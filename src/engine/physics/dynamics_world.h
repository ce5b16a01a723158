#pragma once
// Bullet's world with contacts predicted ahead of fast bodies. A body that
// would move further than kFastMotion in a step sweeps its own shape along
// that motion; the first surface it would reach becomes a contact at the gap
// still left, so the solver stops the body at the surface instead of letting
// it sink in and climb back out over the following steps. This matters most
// for offset colliders: Bullet tests a compound's parts only once their bounds
// overlap, so a part that arrives just short of a surface gets no contact
// from it and drops a whole step in.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

// Motion in one step beyond which a body is swept: 5 units/s at the 50 Hz
// step. A slower body sinks at most that far, and sweeping every slowly
// rolling body of a pile would cost a third of its step.
inline constexpr float kFastMotion = 0.1f;

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btCollisionDispatcher& dispatcher, btBroadphaseInterface& broadphase,
                  btConstraintSolver& solver, btCollisionConfiguration& config,
                  const btOverlapFilterCallback& filter);
    ~DynamicsWorld() override;

    // Drops the step's predicted contacts, so none outlives the bodies it names.
    void releasePredicted() { releasePredictiveContacts(); }

protected:
    void createPredictiveContacts(btScalar timeStep) override;

private:
    void sweep(btRigidBody& body, const btConvexShape& shape, const btTransform& from,
               const btVector3& motion, btScalar timeStep, int part);

    const btOverlapFilterCallback* filter_;
    // Bodies whose predicted contact held them short of a surface, sorted;
    // only compared, never followed, as they may have gone since.
    std::vector<const btCollisionObject*> stoppedShort_;
};

} // namespace engine
