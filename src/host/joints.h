#pragma once
// Joints hold the rigid body on their object to `connectedBody`, or to the
// world where none is named, at `anchor`. The bodies' relative pose when the
// simulation first makes the joint is its rest pose; limits are angles in
// degrees from it. Jointed bodies never collide with each other unless
// `enableCollision` is set. A joint whose body is missing, or whose connected
// body goes, holds nothing until both bodies are there again; it never falls
// back to the world on its own. Designer values reach the simulation at the
// next physics step, as with bodies and colliders.
#include "host/component.h"
#include "host/math.h"
#include "host/physics.h"
#include "host/reflect.h"

namespace engine {
struct PhysicsJoint;
class PhysicsWorld;
} // namespace engine

namespace host {

enum class JointKind { Character, Hinge };

class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor;               // in the object's local space
    Vec3 axis = Vec3::right(); // local: the twist axis, or the hinge's
    bool enableCollision = false;
    // Share of the bodies' turn against each other lost per second (both
    // settle towards their common turn). A ragdoll settles on the ground
    // within a few seconds with about 10; 0 leaves the joint frictionless.
    float damping = 0;

    Joint() = default;
    Joint(const Joint& o)
        : Component(o), connectedBody(o.connectedBody), anchor(o.anchor), axis(o.axis),
          enableCollision(o.enableCollision), damping(o.damping) {}

    virtual JointKind kind() const = 0;
    // Whether the simulation holds the joint as of the last step.
    bool isConnected() const;
    // The anchor in world space as the object's body carries it, and as the
    // connected body (or the world) carries it; they part only as far as the
    // solver lets them. The transform's anchor while not connected.
    Vec3 worldAnchor() const;
    Vec3 connectedWorldAnchor() const;

    void onEnable() override;
    void onDisable() override;

protected:
    friend class engine::PhysicsWorld;
    engine::PhysicsJoint* record_ = nullptr;
};

// A ball and socket: the connected body twists about `axis` between the twist
// limits and swings away from it inside a cone, `swing1Limit` about
// `swingAxis` and `swing2Limit` about the axis across both.
class CharacterJoint : public Joint {
public:
    Vec3 swingAxis = Vec3::up(); // local; only its part across `axis` counts
    float lowTwistLimit = -20;
    float highTwistLimit = 20;
    float swing1Limit = 45;
    float swing2Limit = 45;

    CharacterJoint() = default;
    CharacterJoint(const CharacterJoint& o)
        : Joint(o), swingAxis(o.swingAxis), lowTwistLimit(o.lowTwistLimit), highTwistLimit(o.highTwistLimit),
          swing1Limit(o.swing1Limit), swing2Limit(o.swing2Limit) {}

    JointKind kind() const override { return JointKind::Character; }
    static void reflect(TypeBuilder<CharacterJoint>& t);
};

// Turns about `axis` only, between `minAngle` and `maxAngle` when limited.
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    float minAngle = -90;
    float maxAngle = 90;

    HingeJoint() = default;
    HingeJoint(const HingeJoint& o)
        : Joint(o), useLimits(o.useLimits), minAngle(o.minAngle), maxAngle(o.maxAngle) {}

    JointKind kind() const override { return JointKind::Hinge; }
    // Degrees turned from the rest pose about the axis; 0 while not connected.
    float angle() const;
    static void reflect(TypeBuilder<HingeJoint>& t);
};

} // namespace host
