/*
 * Carries calls on colliders and rigidbodies over to Bullet. Enabling a component registers it
 * with the physics world, and record_ is the link to its Bullet side. With a record, reads and
 * writes go to the Bullet body; without one, poses go to the transform, velocities to members of
 * the component, and forces are dropped. setPosition and setRotation teleport at once, while
 * movePosition and moveRotation only leave a target in the record.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

namespace host {

namespace {
engine::PhysicsWorld& physicsOf(const Component& c) { return engine::PhysicsWorld::of(c.world()); }
} // namespace

// The faces count as inside, so a box of no size still contains its own centre.
bool Bounds::contains(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Collider::onEnable() { physicsOf(*this).addCollider(*this); }
void Collider::onDisable() { physicsOf(*this).removeCollider(*this); }

Rigidbody* Collider::attachedRigidbody() const {
    // Null for a collider that is not registered as well as for one without a body.
    return record_ && record_->body ? record_->body->component : nullptr;
}

Bounds Collider::bounds() const {
    // Without a shape to measure, this is a box of no size at the object's position.
    if (!record_) return {transform().position(), {}};
    btVector3 lo, hi;
    record_->shape->getAabb(engine::colliderPose(*record_), lo, hi);
    // Centre and half extents: corners at 1 and 5 on an axis give centre 3 and extent 2. The box
    // is aligned to the world's axes, so it changes as the shape turns.
    return {engine::toHost((lo + hi) * 0.5f), engine::toHost((hi - lo) * 0.5f)};
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    t.field("center", &BoxCollider::center)
        .range(ranges::kOffset)
        .field("size", &BoxCollider::size)
        .range(ranges::kLength)
        .field("isTrigger", &BoxCollider::isTrigger);
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.field("center", &SphereCollider::center)
        .range(ranges::kOffset)
        .field("radius", &SphereCollider::radius)
        .range(ranges::kLength)
        .field("isTrigger", &SphereCollider::isTrigger);
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    t.field("center", &CapsuleCollider::center)
        .range(ranges::kOffset)
        .field("radius", &CapsuleCollider::radius)
        .range(ranges::kLength)
        .field("height", &CapsuleCollider::height)
        .range(ranges::kLength)
        .field("direction", &CapsuleCollider::direction)
        .field("isTrigger", &CapsuleCollider::isTrigger);
}

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .range(1e-6f, 1e6f)
        .field("drag", &Rigidbody::drag)
        .range(ranges::kFactor)
        .field("angularDrag", &Rigidbody::angularDrag)
        .range(ranges::kFactor)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("constraints", &Rigidbody::constraints);
}

void Rigidbody::onEnable() { physicsOf(*this).addBody(*this); }
void Rigidbody::onDisable() { physicsOf(*this).removeBody(*this); }

Vec3 Rigidbody::velocity() const {
    // velocity_ stands in only while there is no record; once there is one, the body's value
    // counts.
    return record_ ? engine::toHost(record_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    if (record_) {
        record_->body->setLinearVelocity(engine::toBt(v));
        // Setting a velocity does not wake a sleeping Bullet body, so without this it would stay
        // where it is.
        engine::PhysicsWorld::wake(*record_);
    } else
        velocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
    // Degrees per second outside, radians in Bullet. angularVelocity_ is already in degrees and is
    // returned as it is.
    return record_ ? engine::toHost(record_->body->getAngularVelocity()) * kRad2Deg : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 degreesPerSecond) {
    if (record_) {
        record_->body->setAngularVelocity(engine::toBt(degreesPerSecond * kDeg2Rad));
        engine::PhysicsWorld::wake(*record_);
    } else
        angularVelocity_ = degreesPerSecond;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    // A kinematic body is moved by code, so forces on it are ignored.
    if (!record_ || record_->kinematic) return;
    engine::PhysicsWorld::wake(*record_);
    btRigidBody& b = *record_->body;
    const btVector3 f = engine::toBt(force);
    switch (mode) {
    case ForceMode::Force:
        b.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides a force by the mass, so multiplying first makes the result independent of
        // it: 3 units/s² on a mass of 2 is a force of 6.
        b.applyCentralForce(f * std::max(mass, 1e-6f));
        break;
    case ForceMode::Impulse:
        b.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Acts at once instead of over the step. The linear factor is applied by hand because
        // setLinearVelocity does not do it; an axis with factor 0 gains nothing.
        b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor());
        break;
    }
}

// The force is given in the body's own axes; rotation() turns it into world axes.
void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) { addForce(rotation() * force, mode); }

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!record_ || record_->kinematic) return;
    engine::PhysicsWorld::wake(*record_);
    btRigidBody& b = *record_->body;
    const btVector3 t = engine::toBt(torque);
    switch (mode) {
    case ForceMode::Force:
        b.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Torque is inertia times angular acceleration. Bullet keeps the inverse tensor, so it is
        // inverted back, in world axes like the torque.
        b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
        break;
    case ForceMode::Impulse:
        b.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        // Added as radians per second, unlike setAngularVelocity, which takes degrees.
        b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
        break;
    }
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!record_ || record_->kinematic) return;
    btRigidBody& b = *record_->body;
    b.activate();
    // Bullet wants the offset from the centre of mass, not a world point. A force whose line
    // misses that centre also turns the body.
    const btVector3 arm = engine::toBt(worldPoint) - b.getCenterOfMassPosition();
    const btVector3 f = engine::toBt(force);
    switch (mode) {
    case ForceMode::Force:
        b.applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        b.applyForce(f * std::max(mass, 1e-6f), arm);
        break;
    case ForceMode::Impulse:
        b.applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        // Bullet has no velocity change at a point, so it goes in as an impulse: a change of 2 on
        // a mass of 3 is an impulse of 6, and the arm adds its spin.
        b.applyImpulse(f * std::max(mass, 1e-6f), arm);
        break;
    }
}

Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
    // With no body there is no centre of mass to turn about, so spin is left out.
    if (!record_) return velocity_;
    const btRigidBody& b = *record_->body;
    // Linear velocity plus the angular velocity crossed with the arm: a point off the axis of a
    // spinning body moves even when its centre rests.
    return engine::toHost(b.getVelocityInLocalPoint(engine::toBt(worldPoint) - b.getCenterOfMassPosition()));
}

Vec3 Rigidbody::position() const {
    return record_ ? engine::toHost(record_->body->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
    return record_ ? engine::toHost(record_->body->getWorldTransform().getRotation())
                   : transform().rotation();
}

void Rigidbody::setPosition(Vec3 p) {
    if (!record_) return transform().setPosition(p);
    // Starts from the current pose, so the rotation survives the move; setRotation keeps the
    // position the same way.
    btTransform t = record_->body->getWorldTransform();
    t.setOrigin(engine::toBt(p));
    physicsOf(*this).teleport(*record_, t);
    // Only a kinematic body has its transform written here too; for a simulated one just the body
    // is teleported.
    if (record_->kinematic) transform().setPosition(p);
}

void Rigidbody::setRotation(Quat q) {
    if (!record_) return transform().setRotation(q);
    btTransform t = record_->body->getWorldTransform();
    t.setRotation(engine::toBt(q.normalized()));
    physicsOf(*this).teleport(*record_, t);
    if (record_->kinematic) transform().setRotation(q);
}

void Rigidbody::movePosition(Vec3 p) {
    if (!record_) return transform().setPosition(p);
    // Nothing moves yet. The flag marks the target as set, and a second call before it is used
    // replaces the first.
    record_->hasMovePosition = true;
    record_->movePosition = p;
}

void Rigidbody::moveRotation(Quat q) {
    if (!record_) return transform().setRotation(q);
    record_->hasMoveRotation = true;
    record_->moveRotation = q.normalized();
}

// Touches only the rotation bits, so position freezes stay as they were. This changes the
// component's field, not the Bullet body.
void Rigidbody::setFreezeRotation(bool freeze) {
    const int rotation = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    const int c = static_cast<int>(constraints);
    constraints = static_cast<RigidbodyConstraints>(freeze ? c | rotation : c & ~rotation);
}

} // namespace host

TRIFORM_COMPONENT_NAMED(host::Rigidbody, Rigidbody)
TRIFORM_COMPONENT_NAMED(host::BoxCollider, BoxCollider)
TRIFORM_COMPONENT_NAMED(host::SphereCollider, SphereCollider)
TRIFORM_COMPONENT_NAMED(host::CapsuleCollider, CapsuleCollider)
