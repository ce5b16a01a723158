/*
 * Builds each primitive as a plain triangle list without indices, so corners shared by triangles
 * are repeated. Four-cornered faces go through quad, while the cylinder's caps are pushed triangle
 * by triangle. Sphere and capsule share roundBody and differ only in its stretch. Triangles wind
 * counter-clockwise seen from outside, which new shapes should keep.
 */
#include "primitive_mesh.h"

#include <cmath>

namespace window {

namespace {

using host::Vec3;

constexpr float kPi = 3.14159265f;
constexpr int kSides = 24;
// Must stay even, so that one row of points falls on the equator, where roundBody parts the
// halves.
constexpr int kRings = 12;

void push(std::vector<Vertex>& out, Vec3 p, Vec3 n) { out.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}}); }

// Two triangles a-b-c, a-c-d.
void quad(std::vector<Vertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 na, Vec3 nb, Vec3 nc, Vec3 nd) {
    push(out, a, na);
    push(out, b, nb);
    push(out, c, nc);
    push(out, a, na);
    push(out, c, nc);
    push(out, d, nd);
}

std::vector<Vertex> box() {
    std::vector<Vertex> out;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes across the face.
        const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 v = cross(n, u);
        const Vec3 c = n * 0.5f;
        quad(out, c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f,
             c - u * 0.5f + v * 0.5f, n, n, n, n);
    }
    return out;
}

Vec3 ring(float angle) { return {std::cos(angle), 0, std::sin(angle)}; }

// A sphere of `radius` cut at its equator, the halves `stretch` apart along Y.
std::vector<Vertex> roundBody(float radius, float stretch) {
    std::vector<Vertex> out;
    auto point = [&](int r, int s, Vec3& normal) {
        // Row 0 is the south pole, row 6 the equator and row 12 the north pole. The normal is the
        // unit sphere's, taken before any shift.
        const float lat = kPi * static_cast<float>(r) / kRings - kPi / 2;
        const float lon = 2 * kPi * static_cast<float>(s) / kSides;
        normal = ring(lon) * std::cos(lat) + Vec3{0, std::sin(lat), 0};
        const float shift = r * 2 < kRings ? -stretch : r * 2 > kRings ? stretch : 0;
        return normal * radius + Vec3{0, shift, 0};
    };
    // At the poles two corners of the quad coincide, so one of its triangles has no area and draws
    // nothing.
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSides; ++s) {
            Vec3 na, nb, nc, nd;
            const Vec3 a = point(r, s, na), b = point(r + 1, s, nb), c = point(r + 1, s + 1, nc),
                       d = point(r, s + 1, nd);
            quad(out, a, b, c, d, na, nb, nc, nd);
        }
    // The capsule's straight side, one tall quad per step around with horizontal normals. A sphere
    // has no such side.
    if (stretch > 0)
        for (int s = 0; s < kSides; ++s) {
            const float a0 = 2 * kPi * static_cast<float>(s) / kSides,
                        a1 = 2 * kPi * static_cast<float>(s + 1) / kSides;
            const Vec3 n0 = ring(a0), n1 = ring(a1);
            quad(out, n0 * radius - Vec3{0, stretch, 0}, n0 * radius + Vec3{0, stretch, 0},
                 n1 * radius + Vec3{0, stretch, 0}, n1 * radius - Vec3{0, stretch, 0}, n0, n0, n1, n1);
        }
    return out;
}

std::vector<Vertex> cylinder() {
    std::vector<Vertex> out;
    const Vec3 top{0, 1, 0}, bottom{0, -1, 0};
    for (int s = 0; s < kSides; ++s) {
        const float a0 = 2 * kPi * static_cast<float>(s) / kSides,
                    a1 = 2 * kPi * static_cast<float>(s + 1) / kSides;
        const Vec3 n0 = ring(a0), n1 = ring(a1);
        const Vec3 p0 = n0 * 0.5f, p1 = n1 * 0.5f;
        quad(out, p0 + bottom, p0 + top, p1 + top, p1 + bottom, n0, n0, n1, n1);
        // `top` serves as both the cap's centre and its normal, since the cap lies at height 1;
        // `bottom` likewise. The rim points are repeated with vertical normals, which keeps the
        // edge sharp.
        push(out, top, top);
        push(out, p1 + top, top);
        push(out, p0 + top, top);
        push(out, bottom, bottom);
        push(out, p0 + bottom, bottom);
        push(out, p1 + bottom, bottom);
    }
    return out;
}

std::vector<Vertex> plane() {
    std::vector<Vertex> out;
    const Vec3 up{0, 1, 0};
    quad(out, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, up, up, up, up);
    return out;
}

} // namespace

std::vector<Vertex> primitiveVertices(host::PrimitiveMesh mesh) {
    switch (mesh) {
    case host::PrimitiveMesh::Box:
        return box();
    case host::PrimitiveMesh::Sphere:
        return roundBody(0.5f, 0);
    case host::PrimitiveMesh::Capsule:
        return roundBody(0.5f, 0.5f);
    case host::PrimitiveMesh::Cylinder:
        return cylinder();
    case host::PrimitiveMesh::Plane:
        return plane();
    }
    // Reached only by a value outside the enum, which yields an empty mesh.
    return {};
}

} // namespace window
