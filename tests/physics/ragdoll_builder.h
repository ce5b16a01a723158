#pragma once
// A ragdoll in the hero skeleton's shape, built in code: "root" > "pelvis" >
// "spine" > "head", the arms on the spine, the legs on the pelvis; 11 bodies,
// each with a box along its bone, and 10 joints (balls at the hips,
// shoulders, neck and waist, hinges at the knees and elbows), each on the
// child bone and connected to its parent. Shared by the tests and the
// benchmark.
#include "host/joints.h"
#include "host/physics.h"
#include "host/world.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace ragdoll {

struct Part {
    const char* name;
    const char* parent; // nullptr: the skeleton's "root"
    host::Vec3 at;      // bone origin, standing unturned at the origin
    host::Vec3 end;     // where the bone reaches: its child's origin
    float thickness;    // half the box's width
    enum { Ball, Hinge, None } joint;
    host::Vec3 axis; // joint axis in the bone's frame
};

// T-pose, about 1.8 tall.
inline const std::vector<Part>& parts() {
    static const std::vector<Part> p = {
        {"pelvis", nullptr, {0, 1.0f, 0}, {0, 1.2f, 0}, 0.15f, Part::None, {}},
        {"spine", "pelvis", {0, 1.2f, 0}, {0, 1.6f, 0}, 0.14f, Part::Ball, {0, 1, 0}},
        {"head", "spine", {0, 1.6f, 0}, {0, 1.85f, 0}, 0.12f, Part::Ball, {0, 1, 0}},
        {"upperarm_l", "spine", {-0.2f, 1.5f, 0}, {-0.5f, 1.5f, 0}, 0.06f, Part::Ball, {-1, 0, 0}},
        {"lowerarm_l", "upperarm_l", {-0.5f, 1.5f, 0}, {-0.8f, 1.5f, 0}, 0.05f, Part::Hinge, {0, 1, 0}},
        {"upperarm_r", "spine", {0.2f, 1.5f, 0}, {0.5f, 1.5f, 0}, 0.06f, Part::Ball, {1, 0, 0}},
        {"lowerarm_r", "upperarm_r", {0.5f, 1.5f, 0}, {0.8f, 1.5f, 0}, 0.05f, Part::Hinge, {0, -1, 0}},
        {"thigh_l", "pelvis", {-0.1f, 0.95f, 0}, {-0.1f, 0.5f, 0}, 0.08f, Part::Ball, {0, -1, 0}},
        {"calf_l", "thigh_l", {-0.1f, 0.5f, 0}, {-0.1f, 0.08f, 0}, 0.06f, Part::Hinge, {1, 0, 0}},
        {"thigh_r", "pelvis", {0.1f, 0.95f, 0}, {0.1f, 0.5f, 0}, 0.08f, Part::Ball, {0, -1, 0}},
        {"calf_r", "thigh_r", {0.1f, 0.5f, 0}, {0.1f, 0.08f, 0}, 0.06f, Part::Hinge, {1, 0, 0}},
    };
    return p;
}

struct Bone {
    const Part* part = nullptr;
    host::Transform* transform = nullptr;
    host::Rigidbody* body = nullptr;
    host::Joint* joint = nullptr;
    host::Transform* parent = nullptr; // the parent bone; nullptr for the pelvis
};

struct Ragdoll {
    host::GameObject* root = nullptr;
    std::vector<Bone> bones; // in parts() order
    const Bone& bone(const std::string& name) const {
        for (const Bone& b : bones)
            if (name == b.part->name) return b;
        throw std::runtime_error("no bone " + name);
    }
};

// The skeleton at `offset` turned by `turn`, on `layer`; `joints` false
// leaves the bodies loose.
inline Ragdoll build(host::World& world, host::Vec3 offset, int layer,
                     host::Quat turn = host::Quat::identity(), bool joints = true) {
    Ragdoll r;
    r.root = &world.createObject("root");
    r.root->transform().setPositionAndRotation(offset, turn);
    for (const Part& p : parts()) {
        host::Transform* parent = &r.root->transform();
        for (const Bone& b : r.bones)
            if (p.parent && std::string(p.parent) == b.part->name) parent = b.transform;
        host::GameObject& o = world.createObject(p.name, parent);
        o.setLayer(layer);
        o.transform().setPositionAndRotation(offset + turn * p.at, turn);
        const host::Vec3 bone = p.end - p.at;
        const float length = bone.magnitude();
        // Boxes, as limbs lying on the ground should not roll about their length.
        auto* box = o.addComponent<host::BoxCollider>();
        const float width = p.thickness * 2;
        box->size = {bone.x != 0 ? length : width, bone.x != 0 ? width : length, width};
        if (p.joint == Part::None) box->size.x = 0.3f;
        box->center = bone * 0.5f;
        Bone b{&p, &o.transform(), o.addComponent<host::Rigidbody>(), nullptr, p.parent ? parent : nullptr};
        b.body->mass = length * 10;
        // Limbs on the ground keep rocking inside their limits without some
        // damping, in their joints and on their own.
        b.body->angularDrag = 2;
        if (joints && p.joint == Part::Ball) {
            auto* j = o.addComponent<host::CharacterJoint>();
            j->axis = p.axis;
            j->swingAxis = {0, 0, 1};
            j->lowTwistLimit = -30;
            j->highTwistLimit = 30;
            j->swing1Limit = 60;
            j->swing2Limit = 40;
            b.joint = j;
        } else if (joints && p.joint == Part::Hinge) {
            auto* j = o.addComponent<host::HingeJoint>();
            j->axis = p.axis;
            j->useLimits = true;
            j->minAngle = -5;
            j->maxAngle = 120;
            b.joint = j;
        }
        if (b.joint) {
            b.joint->connectedBody = b.parent->gameObject().getComponent<host::Rigidbody>();
            b.joint->damping = 10;
        }
        r.bones.push_back(b);
    }
    return r;
}

} // namespace ragdoll
