/*
 * Turns a host collider's designer values and world scale into a Bullet shape and answers point
 * tests against it. The values are first gathered into a plain snapshot and the shape is built
 * from that snapshot alone, so comparing two snapshots tells whether a shape must be rebuilt.
 * Sizes use the absolute scale while the centre offset keeps its sign, so a mirrored object shifts
 * its collider to the other side without giving it negative extents.
 */
#include "engine/physics/physics_records.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float axis(host::Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Radius of a capsule's caps and its straight part, scale applied.
std::pair<float, float> capsuleDims(const ShapeParams& p) {
    const host::Vec3 s{std::abs(p.scale.x), std::abs(p.scale.y), std::abs(p.scale.z)};
    const int a = std::clamp(p.direction, 0, 2);
    // The caps stay round, so they take the larger scale of the two axes across: for direction 1
    // these are z and x.
    const float across = std::max(axis(s, (a + 1) % 3), axis(s, (a + 2) % 3));
    const float r = p.radius * across;
    const float h = p.height * axis(s, a);
    // The height includes both caps: height 2 and radius 0.5 at scale 1 leave a straight part of
    // 1. A capsule shorter than its caps gets 0 and acts as a sphere.
    return {r, std::max(h - 2 * r, 0.0f)};
}

} // namespace

ShapeParams shapeParams(const host::Collider& c) {
    ShapeParams p;
    p.kind = c.shape();
    p.scale = c.transform().lossyScale();
    switch (p.kind) {
    case host::ColliderShape::Box:
        p.size = static_cast<const host::BoxCollider&>(c).size;
        break;
    case host::ColliderShape::Sphere:
        p.radius = static_cast<const host::SphereCollider&>(c).radius;
        break;
    case host::ColliderShape::Capsule: {
        const auto& cap = static_cast<const host::CapsuleCollider&>(c);
        p.radius = cap.radius;
        p.height = cap.height;
        // containsPoint indexes a vector with this value, so it must stay within 0 to 2.
        p.direction = std::clamp(cap.direction, 0, 2);
        break;
    }
    }
    return p;
}

std::unique_ptr<btCollisionShape> buildShape(const ShapeParams& p) {
    const host::Vec3 s{std::abs(p.scale.x), std::abs(p.scale.y), std::abs(p.scale.z)};
    switch (p.kind) {
    case host::ColliderShape::Box: {
        const host::Vec3 half =
            host::scale(host::Vec3{std::abs(p.size.x), std::abs(p.size.y), std::abs(p.size.z)}, s) * 0.5f;
        auto box = std::make_unique<btBoxShape>(toBt(half));
        // Bullet rounds a box's edges by its margin; a small one keeps them sharp.
        box->setMargin(std::min({kBoxMargin, half.x, half.y, half.z}));
        return box;
    }
    case host::ColliderShape::Sphere:
        // A sphere cannot be stretched, so the largest scale wins: radius 0.5 at scale (1, 2, 1)
        // gives 1.
        return std::make_unique<btSphereShape>(std::abs(p.radius) * std::max({s.x, s.y, s.z}));
    case host::ColliderShape::Capsule: {
        const auto [r, straight] = capsuleDims(p);
        if (p.direction == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
        if (p.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
        return std::make_unique<btCapsuleShape>(r, straight);
    }
    }
    return nullptr;
}

btTransform centerOffset(const host::Collider& c) {
    btTransform t = btTransform::getIdentity();
    t.setOrigin(toBt(host::scale(c.center, c.transform().lossyScale())));
    return t;
}

bool containsPoint(const PhysicsCollider& c, const btTransform& world, const btVector3& p) {
    // The shape is centred on its own origin, so `world` must already include the centre offset.
    const btVector3 local = world.invXform(p);
    const ShapeParams& s = c.params;
    switch (s.kind) {
    case host::ColliderShape::Box: {
        const btVector3 half = static_cast<const btBoxShape&>(*c.shape).getHalfExtentsWithMargin();
        return std::abs(local.x()) <= half.x() && std::abs(local.y()) <= half.y() &&
               std::abs(local.z()) <= half.z();
    }
    case host::ColliderShape::Sphere:
        return local.length() <= static_cast<const btSphereShape&>(*c.shape).getRadius();
    case host::ColliderShape::Capsule: {
        const auto [r, straight] = capsuleDims(s);
        btVector3 onAxis(0, 0, 0);
        // The nearest point on the capsule's inner segment. With a straight part of 1 and radius
        // 0.5, a point 0.9 up the axis clamps to 0.5 and lies 0.4 away, hence inside.
        onAxis[s.direction] = std::clamp(local[s.direction], -straight / 2, straight / 2);
        return (local - onAxis).length() <= r;
    }
    }
    return false;
}

} // namespace engine
