/*
 * Turns debug shapes into straight segments appended to one list, in the order the shapes come.
 * Curves all go through one arc helper, so rings, great circles and caps differ only in the two
 * unit vectors and the sweep they pass. Text adds nothing.
 */
#include "debug_lines.h"

#include <cmath>

namespace window {

namespace {

using host::Vec3;

constexpr float kTurn = 6.28318531f;

// `sweep` of a turn round `center` in the plane of the unit vectors `u` and `v`, from `u` toward `v`.
void arc(std::vector<DebugSegment>& out, Vec3 center, Vec3 u, Vec3 v, float radius, float sweep,
         host::Color color) {
    // A full turn gets 24 segments and a half turn 12; at least one keeps the division in `at`
    // defined.
    const int steps = std::max(1, static_cast<int>(std::ceil(kDebugCircleSegments * sweep)));
    auto at = [&](int i) {
        const float t = kTurn * sweep * static_cast<float>(i) / static_cast<float>(steps);
        return center + u * (radius * std::cos(t)) + v * (radius * std::sin(t));
    };
    for (int i = 0; i < steps; ++i)
        out.push_back({at(i), at(i + 1), color});
}

// `a` is the centre and `b` the half extents. Bits 0, 1 and 2 of a corner's number choose the sign
// along x, y and z, so corner 5 is (+x, -y, +z).
void box(std::vector<DebugSegment>& out, const host::DebugShape& s) {
    const Vec3 h = s.b;
    auto corner = [&](int i) {
        return s.a + s.rotation * Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    };
    // Corners i and i ^ bit share an edge along that bit's axis.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) out.push_back({corner(i), corner(i | bit), s.color});
}

// `a` and `b` are the centres of the end rings, so the shape reaches `radius` beyond each.
void capsule(std::vector<DebugSegment>& out, const host::DebugShape& s) {
    Vec3 axis = s.b - s.a;
    const float length = axis.magnitude();
    axis = length > 1e-6f ? axis * (1 / length) : Vec3::up();
    // The cross product of parallel vectors is zero, so a near-vertical axis is crossed with right
    // instead of up.
    const Vec3 side = host::cross(axis, std::fabs(axis.y) > 0.9f ? Vec3::right() : Vec3::up()).normalized();
    const Vec3 other = host::cross(axis, side);
    const float r = s.radius;
    for (const Vec3 end : {s.a, s.b})
        arc(out, end, side, other, r, 1, s.color);
    for (const Vec3 d : {side, other, side * -1.0f, other * -1.0f})
        out.push_back({s.a + d * r, s.b + d * r, s.color});
    // Each cap bulges away from the other end.
    for (const Vec3 d : {side, other}) {
        // Half a turn from `d` toward the axis passes over the tip and ends at `-d`.
        arc(out, s.b, d, axis, r, 0.5f, s.color);
        arc(out, s.a, d, axis * -1.0f, r, 0.5f, s.color);
    }
}

} // namespace

std::vector<DebugSegment> debugSegments(const std::vector<host::DebugShape>& shapes) {
    using Kind = host::DebugShape::Kind;
    std::vector<DebugSegment> out;
    for (const host::DebugShape& s : shapes) {
        switch (s.kind) {
        case Kind::Line:
            out.push_back({s.a, s.b, s.color});
            break;
        case Kind::Box:
            box(out, s);
            break;
        case Kind::Sphere:
            arc(out, s.a, Vec3::right(), Vec3::up(), s.radius, 1, s.color);
            arc(out, s.a, Vec3::right(), Vec3::forward(), s.radius, 1, s.color);
            arc(out, s.a, Vec3::up(), Vec3::forward(), s.radius, 1, s.color);
            break;
        case Kind::Capsule:
            capsule(out, s);
            break;
        case Kind::Text:
            break;
        }
    }
    return out;
}

} // namespace window
