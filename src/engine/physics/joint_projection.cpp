#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Errors left to the solver: beyond them a part is put back at once. A gap
// also counts against the link it opens, as 2 cm is a fifth of a hip's.
constexpr float kGapSlop = 0.02f;
constexpr float kGapShare = 0.05f;
constexpr float kTurnSlop = 8 * host::kDeg2Rad;

float wrap(float a) { return std::atan2(std::sin(a), std::cos(a)); }

// The farthest swing the cone allows about `axis` (across its x axis): an
// ellipse of span1 about z and span2 about y.
float swingReach(const btVector3& axis, float span1, float span2) {
    const float z = axis.z() / std::max(span1, 1e-4f), y = axis.y() / std::max(span2, 1e-4f);
    return 1 / std::sqrt(std::max(z * z + y * y, 1e-12f));
}

// `turn` (the own frame in the connected one) brought within the cone's limits.
btQuaternion withinCone(const btQuaternion& turn, const btConeTwistConstraint& cone, bool& moved) {
    btQuaternion twist(turn.x(), 0, 0, turn.w());
    if (twist.length2() < 1e-12f) twist = btQuaternion::getIdentity();
    twist.normalize();
    btQuaternion swing = turn * twist.inverse();
    float twistAngle = wrap(2 * std::atan2(twist.x(), twist.w()));
    const float twistSpan = cone.getTwistSpan();
    if (std::abs(twistAngle) > twistSpan + kTurnSlop) {
        twistAngle = std::clamp(twistAngle, -twistSpan - kTurnSlop, twistSpan + kTurnSlop);
        moved = true;
    }
    btVector3 axis(swing.x(), swing.y(), swing.z());
    float swingAngle = 2 * std::atan2(axis.length(), std::abs(swing.w()));
    if (axis.length2() > 1e-12f) {
        axis.normalize();
        if (swing.w() < 0) axis = -axis;
        const float reach = swingReach(axis, cone.getSwingSpan1(), cone.getSwingSpan2());
        if (swingAngle > reach + kTurnSlop) {
            swingAngle = reach + kTurnSlop;
            moved = true;
        }
    }
    if (!moved) return turn;
    const btQuaternion swung =
        axis.length2() > 0.5f ? btQuaternion(axis, swingAngle) : btQuaternion::getIdentity();
    return swung * btQuaternion(btVector3(1, 0, 0), twistAngle);
}

// `turn` brought within the hinge's range; the hinge turns about z. Bullet
// reads its angle from the poses of the two bodies.
btQuaternion withinHinge(const btQuaternion& turn, btHingeConstraint& hinge, const btTransform& frameA,
                         const btTransform& bodyA, const btTransform& bodyB, bool& moved) {
    if (!hinge.hasLimit()) return turn;
    const float low = hinge.getLowerLimit() - kTurnSlop, high = hinge.getUpperLimit() + kTurnSlop;
    const float angle = hinge.getHingeAngle(bodyA, bodyB);
    if (angle >= low && angle <= high) return turn;
    moved = true;
    const float back = std::clamp(angle, low, high) - angle;
    // Bullet's sense of the hinge angle is found by trying one way.
    const btQuaternion tried = turn * btQuaternion(btVector3(0, 0, 1), back);
    const btTransform triedB =
        btTransform(frameA.getRotation() * tried, frameA.getOrigin()) * hinge.getBFrame().inverse();
    if (std::abs(hinge.getHingeAngle(bodyA, triedB) - angle - back) < std::abs(back)) return tried;
    return turn * btQuaternion(btVector3(0, 0, 1), -back);
}

} // namespace

void PhysicsWorld::projectJoints() {
    joints_.forEach([&](PhysicsJoint& j) {
        if (!j.constraint || !j.constraint->isEnabled() || j.own->kinematic) return;
        btRigidBody& own = *j.own->body;
        if (!own.isActive()) return;
        const btRigidBody& other = j.constraint->getRigidBodyA();
        btTransform frameA, frameB;
        if (j.params.kind == host::JointKind::Character) {
            const auto& cone = static_cast<const btConeTwistConstraint&>(*j.constraint);
            frameA = other.getWorldTransform() * cone.getAFrame();
            frameB = own.getWorldTransform() * cone.getBFrame();
        } else {
            const auto& hinge = static_cast<const btHingeConstraint&>(*j.constraint);
            frameA = other.getWorldTransform() * hinge.getAFrame();
            frameB = own.getWorldTransform() * hinge.getBFrame();
        }
        const btQuaternion turn = frameA.getRotation().inverse() * frameB.getRotation();
        // The link: from the connected part's origin to the joint.
        const float slop =
            j.connected ? std::min(kGapSlop, kGapShare * j.restConnected.getOrigin().length()) : kGapSlop;
        bool moved = (frameA.getOrigin() - frameB.getOrigin()).length2() > slop * slop;
        const btQuaternion held =
            j.params.kind == host::JointKind::Character
                ? withinCone(turn, static_cast<const btConeTwistConstraint&>(*j.constraint), moved)
                : withinHinge(turn, static_cast<btHingeConstraint&>(*j.constraint), frameA,
                              other.getWorldTransform(), own.getWorldTransform(), moved);
        if (!moved) return;
        // The own part goes back to its joint on the connected part, turned no
        // further than the limits.
        const btTransform placed(frameA.getRotation() * held, frameA.getOrigin());
        const btTransform& local = j.params.kind == host::JointKind::Character
                                       ? static_cast<const btConeTwistConstraint&>(*j.constraint).getBFrame()
                                       : static_cast<const btHingeConstraint&>(*j.constraint).getBFrame();
        own.setWorldTransform(placed * local.inverse());
        own.setInterpolationWorldTransform(own.getWorldTransform());
        // What carried it off goes too: it moves on with the connected part.
        own.setAngularVelocity(other.getAngularVelocity());
        own.setLinearVelocity(
            other.getVelocityInLocalPoint(own.getCenterOfMassPosition() - other.getCenterOfMassPosition()));
        dynamics_.updateSingleAabb(&own);
    });
}

} // namespace engine
