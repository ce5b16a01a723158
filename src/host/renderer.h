#pragma once
// Draws its object as a primitive mesh with a shared material. Headless runs
// draw nothing; a window reads the mesh, the material and the pose.
#include "host/component.h"
#include "host/material.h"
#include "host/math.h"
#include "host/reflect.h"

#include <optional>
#include <string>
#include <string_view>

namespace host {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane };

// "box", "sphere", "capsule", "cylinder" or "plane"; nothing for another name.
std::optional<PrimitiveMesh> primitiveMesh(std::string_view name);

class Renderer : public Component {
public:
    // Shared with every renderer naming it; changing it changes them all.
    Material* material = nullptr;
    std::string mesh = "box";
    // The primitive's own size and offset in the object's space, before the
    // object's world scale: a box can match its collider without a scaled child.
    Vec3 size = Vec3::one();
    Vec3 center;

    // Nothing while `mesh` names no primitive: such a renderer draws nothing.
    std::optional<PrimitiveMesh> primitive() const { return primitiveMesh(mesh); }

    static void reflect(TypeBuilder<Renderer>& t) {
        t.field("material", &Renderer::material)
            .field("mesh", &Renderer::mesh)
            .field("size", &Renderer::size)
            .field("center", &Renderer::center);
    }
};

} // namespace host
