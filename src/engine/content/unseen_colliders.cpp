/*
 * Walks a scene record from its roots, carrying each parent's pose down to its children, and turns
 * each solid, still box collider that reaches low enough into a warning line unless a renderer
 * fits it. Two spaces are in use. Height is tested in world space with the accumulated pose, while
 * the fit of renderer to collider is tested in the collider object's own space, so the rotation
 * and scale of the objects above cannot spoil a match.
 */
#include "engine/content/unseen_colliders.h"

#include "engine/content/json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {

namespace {

using host::Quat;
using host::Vec3;

// Scales first, then rotates, then moves: with position 1 and scale 2 on x and no rotation, a
// child at x 3 lands at 1 + 2 * 3 = 7. Scales combine axis by axis, so no shear is kept when a
// turned child sits under an unevenly scaled parent.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    Vec3 apply(Vec3 p) const { return position + rotation * host::scale(scale, p); }
    Pose then(const ObjectRecord& child) const {
        return {apply(child.position), rotation * child.rotation, host::scale(scale, child.scale)};
    }
};

// Starts inside out, so the first point added sets both ends on each axis.
struct Bounds {
    Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::max()};
    Vec3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
             -std::numeric_limits<float>::max()};
    void add(Vec3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
};

// The corners of a box of `size` about `center`, carried by `pose`.
Bounds boxBounds(const Pose& pose, Vec3 center, Vec3 size) {
    Bounds b;
    // The three low bits of `i` pick the side on x, y and z: 5 is binary 101, giving +x, -y, +z.
    // All eight corners are needed because a rotation can make a different one the extreme on each
    // axis.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                          (i & 4 ? 0.5f : -0.5f) * size.z};
        b.add(pose.apply(center + corner));
    }
    return b;
}

const ComponentRecord* find(const ObjectRecord& o, std::string_view type) {
    for (const ComponentRecord& c : o.components)
        if (c.type->name == type) return &c;
    return nullptr;
}

// A field of the right name that holds another type counts as absent, so the callers fall back to
// their defaults.
template <class T> std::optional<T> field(const ComponentRecord& c, std::string_view name) {
    for (const FieldRecord& f : c.fields)
        if (f.field->name == name)
            if (const T* v = std::get_if<T>(&f.value.data)) return *v;
    return std::nullopt;
}

// The unit primitive's extent, as the window draws it.
Vec3 meshExtent(const std::string& mesh) {
    if (mesh == "capsule" || mesh == "cylinder") return {1, 2, 1};
    if (mesh == "plane") return {10, 0, 10};
    return Vec3::one();
}

bool near(const Bounds& shape, const Bounds& collider) {
    const float shapeMin[] = {shape.min.x, shape.min.y, shape.min.z};
    const float shapeMax[] = {shape.max.x, shape.max.y, shape.max.z};
    const float min[] = {collider.min.x, collider.min.y, collider.min.z};
    const float max[] = {collider.max.x, collider.max.y, collider.max.z};
    for (int i = 0; i < 3; ++i) {
        // Each end may be off by a quarter of the collider's length: 1 for a collider 4 long. The
        // small constant leaves room for rounding when the collider is flat on an axis and the
        // quarter is zero.
        const float slack = 0.25f * (max[i] - min[i]) + 1e-4f;
        if (std::fabs(shapeMin[i] - min[i]) > slack || std::fabs(shapeMax[i] - max[i]) > slack) return false;
    }
    return true;
}

// A renderer's bounds in its collider object's space; `local` places the
// renderer's object there.
std::optional<Bounds> rendererBounds(const ObjectRecord& o, const Pose& local) {
    const ComponentRecord* r = find(o, "Renderer");
    if (!r || !r->enabled || !o.active) return std::nullopt;
    const Vec3 size = host::scale(field<Vec3>(*r, "size").value_or(Vec3::one()),
                                  meshExtent(field<std::string>(*r, "mesh").value_or("box")));
    return boxBounds(local, field<Vec3>(*r, "center").value_or(Vec3{}), size);
}

bool seen(const ObjectRecord& o, const Bounds& collider) {
    // The object's own renderer shares the collider's space, hence the identity pose; a child is
    // placed by its local pose alone.
    if (const auto b = rendererBounds(o, Pose{}); b && near(*b, collider)) return true;
    for (const ObjectRecord& child : o.children)
        if (const auto b = rendererBounds(child, Pose{}.then(child)); b && near(*b, collider)) return true;
    return false;
}

struct Walk {
    const SceneRecord& scene;
    std::vector<std::string> out;

    void visit(const ObjectRecord& o, const Pose& parent, bool onBody) {
        // Returning before the children are visited leaves out the whole branch under an inactive
        // object.
        if (!o.active) return;
        const Pose pose = parent.then(o);
        // `onBody` is this call's own copy, so a body marks everything below it but not its
        // siblings.
        onBody = onBody || find(o, "Rigidbody");
        const ComponentRecord* box = find(o, "BoxCollider");
        if (box && box->enabled && !onBody && !field<bool>(*box, "isTrigger").value_or(false)) {
            const Vec3 center = field<Vec3>(*box, "center").value_or(Vec3{});
            const Vec3 size = field<Vec3>(*box, "size").value_or(Vec3::one());
            // Strictly under the limit: an unturned box 2 high centred at y 11 has its lowest
            // point at 10 and is left out.
            if (boxBounds(pose, center, size).min.y < kReachHeight &&
                !seen(o, boxBounds(Pose{}, center, size))) {
                const json::Value& at = *box->source;
                out.push_back(scene.file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                              ": the solid collider of " + json::quote(o.name) +
                              " has no renderer of its size on it or a child");
            }
        }
        for (const ObjectRecord& child : o.children)
            visit(child, pose, onBody);
    }
};

} // namespace

std::vector<std::string> unseenColliders(const SceneRecord& scene) {
    Walk walk{scene, {}};
    for (const ObjectRecord& root : scene.roots)
        walk.visit(root, Pose{}, false);
    return walk.out;
}

} // namespace engine
