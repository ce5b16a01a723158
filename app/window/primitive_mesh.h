#pragma once
// The unit primitives renderers name, as triangle lists with normals: a box
// of side 1, a sphere of diameter 1, a capsule and a cylinder of height 2 and
// radius 0.5 along Y, a plane of 10 x 10 facing up; all about the origin.
#include "host/renderer.h"

#include <vector>

namespace window {

struct Vertex {
    float position[3];
    float normal[3];
};

std::vector<Vertex> primitiveVertices(host::PrimitiveMesh mesh);

} // namespace window
