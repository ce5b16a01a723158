#include "engine/physics/physics_world.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kJointIterations = 15;

// A body jointed to another moving body, calm for this long (Bullet waits
// gDeactivationTime, 2 s), may sleep: a chain of joints at rest against the
// ground keeps rocking a little, stepped whole, rather than settling. Calm is
// slower than these; turning is allowed more than Bullet's default, as the
// rocking turns the parts about their joints. A body held by the world or by
// a kinematic body (a door, a pendulum) keeps Bullet's rule.
constexpr float kCalmTime = 0.5f;
constexpr float kCalmSpeed = 0.5f;
constexpr float kCalmTurn = 1.5f;

JointParams jointParams(const host::Joint& j) {
    JointParams p;
    p.kind = j.kind();
    p.anchor = j.anchor;
    p.axis = j.axis;
    p.collide = j.enableCollision;
    if (p.kind == host::JointKind::Character) {
        const auto& c = static_cast<const host::CharacterJoint&>(j);
        p.swingAxis = c.swingAxis;
        p.lowTwist = c.lowTwistLimit;
        p.highTwist = c.highTwistLimit;
        p.swing1 = c.swing1Limit;
        p.swing2 = c.swing2Limit;
    } else {
        const auto& h = static_cast<const host::HingeJoint&>(j);
        p.useLimits = h.useLimits;
        p.minAngle = h.minAngle;
        p.maxAngle = h.maxAngle;
    }
    return p;
}

// What fixes the rest frames: a change of these takes a new rest pose.
bool sameFrame(const JointParams& a, const JointParams& b) {
    return a.kind == b.kind && a.anchor == b.anchor && a.axis == b.axis && a.swingAxis == b.swingAxis;
}

// Columns `first`, then the part of `hint` across it, then their cross
// product: a right-handed basis whatever the designer typed.
btMatrix3x3 basis(host::Vec3 first, host::Vec3 hint) {
    btVector3 a = toBt(first);
    a = a.length2() > 1e-12f ? a.normalized() : btVector3(1, 0, 0);
    btVector3 b = toBt(hint) - a * a.dot(toBt(hint));
    if (b.length2() < 1e-8f) {
        btVector3 p, q;
        btPlaneSpace1(a, p, q);
        b = p;
    }
    b.normalize();
    const btVector3 c = a.cross(b);
    return btMatrix3x3(a.x(), b.x(), c.x(), a.y(), b.y(), c.y(), a.z(), b.z(), c.z());
}

// The joint frame in the object's body. Bullet's cone twists about x and
// swings its first span about z; its hinge turns about z.
btMatrix3x3 localBasis(const JointParams& p) {
    if (p.kind == host::JointKind::Character) {
        const btMatrix3x3 m = basis(p.axis, p.swingAxis); // x axis, y swing axis, z across
        // Reordered to x axis, y across (negated to stay right-handed), z swing axis.
        return btMatrix3x3(m[0][0], -m[0][2], m[0][1], m[1][0], -m[1][2], m[1][1], m[2][0], -m[2][2],
                           m[2][1]);
    }
    const btMatrix3x3 m = basis(p.axis, host::Vec3::up()); // x axis, y, z
    // z along the axis: (y, z, x) is right-handed too.
    return btMatrix3x3(m[0][1], m[0][2], m[0][0], m[1][1], m[1][2], m[1][0], m[2][1], m[2][2], m[2][0]);
}

// What Bullet counts as calm: for a body in a chain ours, else its own default.
void setCalm(btRigidBody& body, bool chained) {
    static const btRigidBody::btRigidBodyConstructionInfo defaults(0, nullptr, nullptr);
    if (chained)
        body.setSleepingThresholds(kCalmSpeed, kCalmTurn);
    else
        body.setSleepingThresholds(defaults.m_linearSleepingThreshold, defaults.m_angularSleepingThreshold);
}

btTransform bodyPose(const PhysicsBody* b) {
    return b ? b->body->getWorldTransform() : btTransform::getIdentity();
}

} // namespace

void PhysicsWorld::addJoint(host::Joint& j) {
    if (j.record_) return;
    auto r = std::make_unique<PhysicsJoint>();
    r->component = &j;
    j.record_ = &joints_.add(std::move(r));
}

void PhysicsWorld::removeJoint(host::Joint& j) {
    PhysicsJoint* r = j.record_;
    if (!r) return;
    unbuildJoint(*r);
    j.record_ = nullptr;
    joints_.remove(*r);
}

void PhysicsWorld::syncJoints() {
    joints_.forEach([&](PhysicsJoint& j) { syncJoint(j); });
}

void PhysicsWorld::syncJoint(PhysicsJoint& j) {
    const host::Joint& c = *j.component;
    host::Rigidbody* ownBody = c.gameObject().getComponent<host::Rigidbody>();
    host::Rigidbody* connectedBody = c.connectedBody.get();
    if (j.lost && !(connectedBody && connectedBody->record_) && c.connectedBody.handle() == j.lostHandle) {
        unbuildJoint(j);
        return;
    }
    j.lost = false;
    PhysicsBody* own = ownBody ? ownBody->record_ : nullptr;
    PhysicsBody* connected = connectedBody ? connectedBody->record_ : nullptr;
    // A body joined to itself, or one whose connected body is off, holds nothing.
    if (!own || connectedBody == ownBody || (connectedBody && !connected)) {
        unbuildJoint(j);
        return;
    }
    const JointParams params = jointParams(c);
    if (j.constraint && j.own == own && j.connected == connected && params == j.params) {
        updateJointEnabled(j);
        return;
    }
    unbuildJoint(j);
    if (!j.framed || !sameFrame(params, j.params) || j.framedOwn.get() != ownBody ||
        j.framedConnected.get() != connectedBody) {
        const host::Transform& t = c.transform();
        const btTransform world(btMatrix3x3(toBt(t.rotation())) * localBasis(params),
                                toBt(t.transformPoint(params.anchor)));
        j.restOwn = bodyPose(own).inverse() * world;
        j.restConnected = bodyPose(connected).inverse() * world;
        j.framedOwn = ownBody;
        j.framedConnected = connectedBody;
        j.framed = true;
    }
    j.params = params;
    buildJoint(j, *own, connected);
}

void PhysicsWorld::buildJoint(PhysicsJoint& j, PhysicsBody& own, PhysicsBody* connected) {
    const JointParams& p = j.params;
    btRigidBody& a = connected ? *connected->body : btTypedConstraint::getFixedBody();
    btRigidBody& b = *own.body;
    if (p.kind == host::JointKind::Character) {
        // Bullet's twist span is symmetric: the connected side's frame turns
        // to the middle of the twist range.
        const float low = std::min(p.lowTwist, p.highTwist), high = std::max(p.lowTwist, p.highTwist);
        const btTransform middle(btQuaternion(btVector3(1, 0, 0), (low + high) * 0.5f * host::kDeg2Rad));
        auto cone = std::make_unique<btConeTwistConstraint>(a, b, j.restConnected * middle, j.restOwn);
        cone->setLimit(std::max(p.swing1, 0.0f) * host::kDeg2Rad, std::max(p.swing2, 0.0f) * host::kDeg2Rad,
                       (high - low) * 0.5f * host::kDeg2Rad);
        j.constraint = std::move(cone);
    } else {
        auto hinge = std::make_unique<btHingeConstraint>(a, b, j.restConnected, j.restOwn);
        // Bullet measures the turn the other way round from ours.
        if (p.useLimits)
            hinge->setLimit(-std::max(p.minAngle, p.maxAngle) * host::kDeg2Rad,
                            -std::min(p.minAngle, p.maxAngle) * host::kDeg2Rad);
        j.constraint = std::move(hinge);
    }
    // A chain of joints stretches where a fast limb meets the ground; more
    // passes over the joints' rows (and only theirs) hold it together, and
    // what still comes apart is put back after the step (joint_projection.cpp).
    j.constraint->setOverrideNumSolverIterations(kJointIterations);
    j.own = &own;
    j.connected = connected;
    own.joints.push_back(&j);
    if (connected) connected->joints.push_back(&j);
    dynamics_.addConstraint(j.constraint.get());
    updateJointEnabled(j);
    wake(own);
    if (connected) wake(*connected);
    if (!p.collide) {
        refreshPairs(own);
        if (connected) refreshPairs(*connected);
    }
}

void PhysicsWorld::unbuildJoint(PhysicsJoint& j) {
    if (!j.constraint) return;
    dynamics_.removeConstraint(j.constraint.get());
    j.constraint.reset();
    PhysicsBody* sides[] = {j.own, j.connected};
    j.own = j.connected = nullptr;
    for (PhysicsBody* b : sides) {
        if (!b) continue;
        std::erase(b->joints, &j);
        if (b->joints.empty()) setCalm(*b->body, false);
        wake(*b);
        if (!j.params.collide) refreshPairs(*b);
    }
}

void PhysicsWorld::updateJointEnabled(PhysicsJoint& j) {
    // Between bodies that code moves the solver has nothing to do.
    const bool moving = !j.own->kinematic || (j.connected && !j.connected->kinematic);
    j.constraint->setEnabled(moving);
}

void PhysicsWorld::dampJoints(float dt) {
    joints_.forEach([&](PhysicsJoint& j) {
        const float rate = j.component->damping;
        if (rate <= 0 || !j.constraint || !j.constraint->isEnabled() || j.own->kinematic) return;
        btRigidBody& own = *j.own->body;
        if (!own.isActive()) return;
        btRigidBody* other = j.connected && !j.connected->kinematic ? j.connected->body.get() : nullptr;
        const btVector3 relative =
            own.getAngularVelocity() -
            (j.connected ? j.connected->body->getAngularVelocity() : btVector3(0, 0, 0));
        // Both turn towards their common turn, the lighter one more; what
        // holds still or is driven by code takes nothing.
        const float cut = std::min(1.0f, rate * dt);
        const float ownMass = std::max(j.own->component->mass, 1e-6f);
        const float otherMass = other ? std::max(j.connected->component->mass, 1e-6f) : 0.0f;
        const float ownShare = other ? otherMass / (ownMass + otherMass) : 1.0f;
        own.setAngularVelocity((own.getAngularVelocity() - relative * (cut * ownShare)) *
                               own.getAngularFactor());
        if (other)
            other->setAngularVelocity((other->getAngularVelocity() + relative * (cut * (1 - ownShare))) *
                                      other->getAngularFactor());
    });
}

void PhysicsWorld::settleJoints(float dt) {
    const float extra = dt * (std::max(gDeactivationTime, kCalmTime) / kCalmTime - 1);
    bodies_.forEach([&](PhysicsBody& b) {
        if (b.joints.empty() || b.kinematic) return;
        btRigidBody& body = *b.body;
        const bool chained = std::any_of(b.joints.begin(), b.joints.end(), [](const PhysicsJoint* j) {
            return j->connected && !j->own->kinematic && !j->connected->kinematic;
        });
        setCalm(body, chained);
        if (!chained || !body.isActive()) return;
        // Bullet counts the calm step itself, once.
        if (body.getLinearVelocity().length2() < kCalmSpeed * kCalmSpeed &&
            body.getAngularVelocity().length2() < kCalmTurn * kCalmTurn)
            body.setDeactivationTime(body.getDeactivationTime() + extra);
    });
}

void PhysicsWorld::refreshPairs(PhysicsBody& b) {
    if (b.body->getBroadphaseHandle()) dynamics_.refreshBroadphaseProxy(b.body.get());
    for (PhysicsCollider* r : b.riders)
        if (r->object && r->object->getBroadphaseHandle()) dynamics_.refreshBroadphaseProxy(r->object.get());
}

} // namespace engine
