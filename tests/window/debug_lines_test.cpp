// The debug draw's shapes as the line segments the window draws.
#include "debug_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using host::DebugShape;
using host::Vec3;

// What `a` and `b` mean depends on the kind: centre and half extents for a box, the two ends for a
// line or capsule, and the centre alone for a sphere. The colour is red, which the box test
// expects back on its segments.
DebugShape shape(DebugShape::Kind kind, Vec3 a, Vec3 b = {}, float radius = 0) {
    DebugShape s{kind, a, b, host::Quat::identity(), radius, {}, {1, 0, 0, 1}};
    return s;
}

// Distance from `p` to the segment from `a` to `b`.
float toSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    // The clamp keeps the nearest point within the ends, so round a capsule's caps the distance is
    // taken from the end itself. The tiny floor avoids dividing by zero when `a` and `b` coincide.
    const float t = std::clamp(host::dot(p - a, ab) / std::max(host::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    return (p - (a + ab * t)).magnitude();
}

TEST(DebugLines, BoxesAreTheirTwelveTurnedEdges) {
    DebugShape box = shape(DebugShape::Kind::Box, {1, 2, 3}, {1, 2, 3});
    box.rotation = host::Quat::euler(0, 90, 0);
    const auto segments = window::debugSegments({box});
    ASSERT_EQ(segments.size(), 12u);
    for (const window::DebugSegment& s : segments) {
        // Turned a quarter about Y, the half extents 1 and 3 swap axes.
        for (const Vec3 p : {s.a, s.b}) {
            // So x is -2 or 4, y is 0 or 4 and z is 2 or 4.
            EXPECT_NEAR(std::fabs(p.x - 1), 3, 1e-4f);
            EXPECT_NEAR(std::fabs(p.y - 2), 2, 1e-4f);
            EXPECT_NEAR(std::fabs(p.z - 3), 1, 1e-4f);
        }
        // Each edge runs along one axis.
        const Vec3 d = s.b - s.a;
        // The comparisons add up as 0 or 1 each; a diagonal between two corners would pass the
        // checks above but count 2 or 3 here.
        const int axes = (std::fabs(d.x) > 1e-4f) + (std::fabs(d.y) > 1e-4f) + (std::fabs(d.z) > 1e-4f);
        EXPECT_EQ(axes, 1);
        EXPECT_EQ(s.color, (host::Color{1, 0, 0, 1}));
    }
}

TEST(DebugLines, SpheresAndCapsulesLieAtTheirRadius) {
    const auto sphere = window::debugSegments({shape(DebugShape::Kind::Sphere, {0, 1, 0}, {}, 2)});
    EXPECT_EQ(sphere.size(), 3u * window::kDebugCircleSegments);
    for (const window::DebugSegment& s : sphere)
        EXPECT_NEAR((s.a - Vec3{0, 1, 0}).magnitude(), 2, 1e-4f);

    // The axis is (3, 0, 4), which is 5 long, so the far cap should end at 5 + 0.5 = 5.5 along it.
    const Vec3 a{0, 0.5f, 0}, b{3, 0.5f, 4};
    const auto capsule = window::debugSegments({shape(DebugShape::Kind::Capsule, a, b, 0.5f)});
    ASSERT_FALSE(capsule.empty());
    float farthestAlong = 0;
    for (const window::DebugSegment& s : capsule)
        for (const Vec3 p : {s.a, s.b}) {
            EXPECT_NEAR(toSegment(p, a, b), 0.5f, 1e-4f);
            farthestAlong = std::max(farthestAlong, host::dot(p - a, (b - a).normalized()));
        }
    // The cap reaches a radius past the end.
    EXPECT_NEAR(farthestAlong, 5.5f, 1e-3f);
}

TEST(DebugLines, LinesAreThemselvesAndTextsAreNoLines) {
    const auto segments = window::debugSegments(
        {shape(DebugShape::Kind::Line, {0, 0, 0}, {1, 1, 1}), shape(DebugShape::Kind::Text, {2, 2, 2})});
    // The one segment is the line's; the text adds none.
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].b, (Vec3{1, 1, 1}));
}

} // namespace
