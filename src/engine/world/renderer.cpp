/*
 * Maps the names of the built-in shapes to their mesh kinds by searching a small constant table.
 */
#include "host/renderer.h"

#include <array>
#include <utility>

namespace host {

std::optional<PrimitiveMesh> primitiveMesh(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, PrimitiveMesh>, 5> kNames{{
        {"box", PrimitiveMesh::Box},
        {"sphere", PrimitiveMesh::Sphere},
        {"capsule", PrimitiveMesh::Capsule},
        {"cylinder", PrimitiveMesh::Cylinder},
        {"plane", PrimitiveMesh::Plane},
    }};
    // The comparison is exact and case-sensitive, so "Box" finds nothing although "box" does.
    for (const auto& [n, mesh] : kNames)
        if (n == name) return mesh;
    return std::nullopt;
}

} // namespace host

TRIFORM_COMPONENT_NAMED(host::Renderer, Renderer)
