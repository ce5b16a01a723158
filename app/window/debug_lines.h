#pragma once
// The debug draw's shapes as line segments for the 3D pass: boxes by their
// twelve edges, spheres by three great circles, capsules by their end rings,
// four sides and the arcs of their caps. Texts are not lines; they are drawn
// by the overlay where their point lands on screen.
#include "host/debug_draw.h"

#include <vector>

namespace window {

struct DebugSegment {
    host::Vec3 a, b;
    host::Color color;
};

// Segments per full circle.
constexpr int kDebugCircleSegments = 24;

std::vector<DebugSegment> debugSegments(const std::vector<host::DebugShape>& shapes);

} // namespace window
