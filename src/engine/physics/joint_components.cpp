/*
 * Connects the joint components to the physics world. Enabling a joint registers it and gives it a
 * record; the world builds the Bullet constraint into that record later, when it syncs. Anchors
 * and the hinge angle are read from the constraint while there is one, and otherwise fall back to
 * the object's transform or to zero.
 */
#include "engine/physics/physics_world.h"
#include "host/joints.h"

namespace host {

namespace {

engine::PhysicsWorld& physicsOf(const Component& c) { return engine::PhysicsWorld::of(c.world()); }

// The anchor on each side, from the rest frames the constraint was made with.
Vec3 frameOrigin(const btRigidBody& body, const btTransform& frame) {
    // The frame is local to the body, so the body's current pose carries it into the world.
    return engine::toHost((body.getWorldTransform() * frame).getOrigin());
}

} // namespace

// A record alone is not enough: the constraint is missing until the first sync, and whenever a
// needed body is off.
bool Joint::isConnected() const { return record_ && record_->constraint; }

Vec3 Joint::worldAnchor() const {
    if (!isConnected()) return transform().transformPoint(anchor);
    // buildJoint passes the joint's own body as B and the connected one as A.
    return frameOrigin(record_->constraint->getRigidBodyB(), record_->restOwn);
}

Vec3 Joint::connectedWorldAnchor() const {
    if (!isConnected()) return transform().transformPoint(anchor);
    // Without a connected body, A is Bullet's fixed body and the frame is already in world space.
    // The distance to worldAnchor() is how far the joint has come apart.
    return frameOrigin(record_->constraint->getRigidBodyA(), record_->restConnected);
}

void Joint::onEnable() { physicsOf(*this).addJoint(*this); }
void Joint::onDisable() { physicsOf(*this).removeJoint(*this); }

float HingeJoint::angle() const {
    if (!isConnected()) return 0;
    auto& hinge = static_cast<btHingeConstraint&>(*record_->constraint);
    // Bullet turns the other way, so the sign flips here as it does for the limits in buildJoint:
    // Bullet's -30 degrees reads as 30.
    return -hinge.getHingeAngle() * kRad2Deg;
}

// Twist limits may come in either order, and negative swing limits count as zero; buildJoint sees
// to both.
void CharacterJoint::reflect(TypeBuilder<CharacterJoint>& t) {
    t.field("connectedBody", &CharacterJoint::connectedBody)
        .field("anchor", &CharacterJoint::anchor)
        .range(ranges::kOffset)
        .field("axis", &CharacterJoint::axis)
        .range(ranges::kOffset)
        .field("swingAxis", &CharacterJoint::swingAxis)
        .range(ranges::kOffset)
        .field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .range(ranges::kAngle)
        .field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .range(ranges::kAngle)
        .field("swing1Limit", &CharacterJoint::swing1Limit)
        .range(ranges::kAngle)
        .field("swing2Limit", &CharacterJoint::swing2Limit)
        .range(ranges::kAngle)
        .field("enableCollision", &CharacterJoint::enableCollision)
        .field("damping", &CharacterJoint::damping)
        .range(ranges::kFactor);
}

// minAngle and maxAngle may come in either order, as buildJoint sorts them.
void HingeJoint::reflect(TypeBuilder<HingeJoint>& t) {
    t.field("connectedBody", &HingeJoint::connectedBody)
        .field("anchor", &HingeJoint::anchor)
        .range(ranges::kOffset)
        .field("axis", &HingeJoint::axis)
        .range(ranges::kOffset)
        .field("useLimits", &HingeJoint::useLimits)
        .field("minAngle", &HingeJoint::minAngle)
        .range(ranges::kAngle)
        .field("maxAngle", &HingeJoint::maxAngle)
        .range(ranges::kAngle)
        .field("enableCollision", &HingeJoint::enableCollision)
        .field("damping", &HingeJoint::damping)
        .range(ranges::kFactor);
}

} // namespace host

TRIFORM_COMPONENT_NAMED(host::CharacterJoint, CharacterJoint)
TRIFORM_COMPONENT_NAMED(host::HingeJoint, HingeJoint)
