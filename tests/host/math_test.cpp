/*
 * Pins down the conventions and edge cases of the math library: rotation direction and order,
 * Euler decomposition, look and from-to rotations, interpolation, damping, angle wrapping and
 * vector helpers. Tables of hand-worked cases fix the signs and limits, and loops over seeded
 * random rotations then check general properties. Comparisons go through helpers that return an
 * assertion result, treating q and -q as one rotation and angles as equal modulo 360. Exact
 * equality is kept for results that must be returned untouched, such as a reached target.
 */
#include "host/math.h"
#include "support/host_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using host::Color;
using host::Quat;
using host::Vec3;

// Distance allowed between vectors, in units; tests that chain several products or steps pass a
// wider one.
constexpr float kVecTol = 1e-5f;
// Tolerance in degrees for comparing rotations and angles.
constexpr float kDegTol = 1e-3f;

::testing::AssertionResult vecNear(Vec3 actual, Vec3 expected, float tol = kVecTol) {
    // Compares the length of the difference, not each axis. A NaN makes the test false and so ends
    // in the failure branch.
    if ((actual - expected).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q are the same rotation).
::testing::AssertionResult sameRotation(Quat actual, Quat expected, float tolDeg = kDegTol) {
    float a = host::angle(actual, expected);
    if (a <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rotations differ by " << a << " deg: got (" << actual.x << ", " << actual.y << ", " << actual.z
           << ", " << actual.w << "), expected (" << expected.x << ", " << expected.y << ", " << expected.z
           << ", " << expected.w << ")";
}

::testing::AssertionResult angleNear(float actual, float expected, float tolDeg = kDegTol) {
    // The wrapped difference makes 359.9995 and 0 neighbours, which a plain subtraction would put
    // a full turn apart.
    float d = host::deltaAngle(actual, expected);
    if (std::abs(d) <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "angle " << actual << " is not " << expected << " (mod 360)";
}

float quatLength(Quat q) { return std::sqrt(host::dot(q, q)); }

// Deterministic pseudo-random numbers (same sequence on every platform).
struct Lcg {
    std::uint64_t state;
    float next01() {
        // Unsigned arithmetic wraps modulo 2^64 by definition, which is what keeps the sequence
        // identical everywhere.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the top 24 bits, which a float holds exactly, and divides by 2^24. The result lies
        // in [0, 1): the largest is 16777215 / 16777216.
        return float((state >> 40) & 0xFFFFFF) / float(0x1000000);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next01(); }
    Quat rotation() {
        // Braced initialisers are evaluated left to right, so x, y and z take their numbers in a
        // fixed order. Constructor arguments in parentheses would not promise that.
        Vec3 axis{range(-1, 1), range(-1, 1), range(-1, 1)};
        // A very short axis has a poorly defined direction, so a fixed one replaces it.
        if (axis.magnitude() < 0.1f) axis = Vec3::up();
        return Quat::angleAxis(range(-360, 360), axis);
    }
};

// ------------------------------------------------------------ rotations of basis vectors

struct RotateCase {
    const char* name;
    Quat q;
    Vec3 v;
    Vec3 expected;
};
void PrintTo(const RotateCase& c, std::ostream* os) { *os << c.name; }

class MathRotateBasis : public ::testing::TestWithParam<RotateCase> {};

TEST_P(MathRotateBasis, RotatesVector) {
    const RotateCase& c = GetParam();
    EXPECT_TRUE(vecNear(c.q * c.v, c.expected));
}

// The signs these cases settle: positive yaw turns forward to right, positive pitch turns forward
// to down, positive roll turns right to up. For euler(90, 0, 90) on right, the roll first gives up
// and the pitch then takes up to forward; the opposite order would leave right alone in the pitch
// and end at up.
INSTANTIATE_TEST_SUITE_P(
    Math, MathRotateBasis,
    ::testing::Values(
        RotateCase{"identity", Quat::identity(), {1, 2, 3}, {1, 2, 3}},
        RotateCase{"yaw90_forward_to_right", Quat::angleAxis(90, Vec3::up()), Vec3::forward(), Vec3::right()},
        RotateCase{"yaw90_right_to_back", Quat::angleAxis(90, Vec3::up()), Vec3::right(), Vec3::back()},
        RotateCase{"yaw90_up_fixed", Quat::angleAxis(90, Vec3::up()), Vec3::up(), Vec3::up()},
        RotateCase{"yaw_minus90_forward_to_left", Quat::angleAxis(-90, Vec3::up()), Vec3::forward(),
                   Vec3::left()},
        RotateCase{"yaw180_forward_to_back", Quat::angleAxis(180, Vec3::up()), Vec3::forward(), Vec3::back()},
        RotateCase{"yaw360_identity", Quat::angleAxis(360, Vec3::up()), Vec3::forward(), Vec3::forward()},
        RotateCase{"pitch90_forward_to_down", Quat::angleAxis(90, Vec3::right()), Vec3::forward(),
                   Vec3::down()},
        RotateCase{"pitch90_up_to_forward", Quat::angleAxis(90, Vec3::right()), Vec3::up(), Vec3::forward()},
        RotateCase{"roll90_right_to_up", Quat::angleAxis(90, Vec3::forward()), Vec3::right(), Vec3::up()},
        RotateCase{"roll90_up_to_left", Quat::angleAxis(90, Vec3::forward()), Vec3::up(), Vec3::left()},
        RotateCase{"unnormalised_axis", Quat::angleAxis(90, {0, 5, 0}), Vec3::forward(), Vec3::right()},
        RotateCase{"zero_axis_is_identity", Quat::angleAxis(90, Vec3::zero()), Vec3::forward(),
                   Vec3::forward()},
        RotateCase{"diagonal_axis_120_cycles", Quat::angleAxis(120, {1, 1, 1}), Vec3::right(), Vec3::up()},
        RotateCase{"euler_yaw90", Quat::euler(0, 90, 0), Vec3::forward(), Vec3::right()},
        RotateCase{"euler_pitch90", Quat::euler(90, 0, 0), Vec3::forward(), Vec3::down()},
        RotateCase{"euler_roll90", Quat::euler(0, 0, 90), Vec3::right(), Vec3::up()},
        // Order: roll first, then pitch, then yaw.
        RotateCase{"euler_roll_then_pitch", Quat::euler(90, 0, 90), Vec3::right(), Vec3::forward()},
        RotateCase{"euler_pitch_then_yaw", Quat::euler(90, 90, 0), Vec3::forward(), Vec3::down()},
        RotateCase{"euler_roll_then_yaw", Quat::euler(0, 90, 90), Vec3::right(), Vec3::up()},
        RotateCase{"euler_vec3_overload", Quat::euler(Vec3{0, 90, 0}), Vec3::forward(), Vec3::right()},
        RotateCase{"scales_with_vector", Quat::angleAxis(90, Vec3::up()), {0, 0, 3}, {3, 0, 0}}),
    [](const ::testing::TestParamInfo<RotateCase>& info) { return std::string(info.param.name); });

TEST(Math, ProductAppliesRightOperandFirst) {
    Quat yaw = Quat::angleAxis(90, Vec3::up());
    Quat pitch = Quat::angleAxis(90, Vec3::right());
    // pitch first: forward -> down, then yaw leaves down alone.
    EXPECT_TRUE(vecNear((yaw * pitch) * Vec3::forward(), Vec3::down()));
    // yaw first: forward -> right, then pitch leaves right alone.
    EXPECT_TRUE(vecNear((pitch * yaw) * Vec3::forward(), Vec3::right()));

    // The hand-made cases use quarter turns about two axes; random ones show that (a * b) * v
    // equals a * (b * v) in general. The wider tolerance leaves room for the rounding of several
    // products on vectors up to about 3.5 long.
    Lcg rng{7};
    for (int i = 0; i < 50; ++i) {
        Quat a = rng.rotation(), b = rng.rotation();
        Vec3 v{rng.range(-2, 2), rng.range(-2, 2), rng.range(-2, 2)};
        EXPECT_TRUE(vecNear((a * b) * v, a * (b * v), 1e-4f));
    }
}

TEST(Math, EulerIsYawTimesPitchTimesRoll) {
    Lcg rng{11};
    for (int i = 0; i < 50; ++i) {
        float x = rng.range(-360, 360), y = rng.range(-360, 360), z = rng.range(-360, 360);
        // The rightmost factor acts first, so this is roll, then pitch, then yaw, built without
        // euler() to give an independent expectation.
        Quat expected = Quat::angleAxis(y, Vec3::up()) * Quat::angleAxis(x, Vec3::right()) *
                        Quat::angleAxis(z, Vec3::forward());
        EXPECT_TRUE(sameRotation(Quat::euler(x, y, z), expected)) << x << ", " << y << ", " << z;
    }
}

TEST(Math, InverseAndNormalized) {
    Lcg rng{3};
    for (int i = 0; i < 20; ++i) {
        Quat q = rng.rotation();
        EXPECT_TRUE(sameRotation(q * q.inverse(), Quat::identity()));
        EXPECT_TRUE(sameRotation(q.inverse() * q, Quat::identity()));
    }
    // Length is the square root of 8, not 1. Normalized it becomes (0, 0.7071, 0, 0.7071), a yaw
    // of 90 degrees.
    Quat scaled{0, 2, 0, 2};
    EXPECT_NEAR(quatLength(scaled.normalized()), 1.0f, 1e-6f);
    EXPECT_TRUE(sameRotation(scaled.normalized(), Quat::angleAxis(90, Vec3::up())));
    EXPECT_TRUE(sameRotation(scaled.inverse() * scaled, Quat::identity()));
    // A zero quaternion has no direction to keep; the result must be exactly identity and not a
    // division by zero.
    EXPECT_EQ(Quat(0, 0, 0, 0).normalized(), Quat::identity());
}

TEST(Math, AngleBetweenRotations) {
    EXPECT_NEAR(host::angle(Quat::euler(0, 30, 0), Quat::euler(0, 100, 0)), 70.0f, kDegTol);
    EXPECT_NEAR(host::angle(Quat::identity(), Quat::angleAxis(180, Vec3::right())), 180.0f, kDegTol);
    // A turn of 270 degrees is measured the short way round, as 90, so the angle stays within 0 to
    // 180.
    EXPECT_NEAR(host::angle(Quat::identity(), Quat::angleAxis(270, Vec3::right())), 90.0f, kDegTol);
    Quat q = Quat::euler(10, 20, 30);
    // Negating all four components leaves the rotation unchanged, so the angle must be 0 and not
    // 360.
    EXPECT_NEAR(host::angle(q, Quat(-q.x, -q.y, -q.z, -q.w)), 0.0f, kDegTol);
    EXPECT_NEAR(host::angle(q, q), 0.0f, 1e-6f);
    // Small angles stay accurate.
    EXPECT_NEAR(host::angle(q, q * Quat::angleAxis(0.01f, Vec3::up())), 0.01f, 2e-4f);
}

// ------------------------------------------------------------ euler round trips

struct EulerCase {
    // Degrees, with pitch in x, yaw in y and roll in z.
    Vec3 in;
    Vec3 expected; // canonical decomposition, each in [0, 360)
};

void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
}

class MathEulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(MathEulerRoundTrip, DecomposesToCanonicalAngles) {
    const EulerCase& c = GetParam();
    Quat q = Quat::euler(c.in);
    Vec3 e = q.eulerAngles();
    // The range is checked separately because angleNear works modulo 360 and would accept -30 in
    // place of 330.
    for (float a : {e.x, e.y, e.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    EXPECT_TRUE(angleNear(e.x, c.expected.x));
    EXPECT_TRUE(angleNear(e.y, c.expected.y));
    EXPECT_TRUE(angleNear(e.z, c.expected.z));
    // Composing the angles again must give back the rotation, which holds whatever decomposition
    // the table expects.
    EXPECT_TRUE(sameRotation(Quat::euler(e), q));
}

// Pitch 120 points past the vertical, so it becomes 180 - 120 = 60 with half a turn added to yaw
// and roll: (60, 180, 180). In the same way (-120, 30, 40) turns into (300, 210, 220). At the
// poles one turn is redundant: (90, 30, 70) gives yaw 30 - 70 = -40, reported as 320, while (-90,
// 30, 70) gives 30 + 70 = 100.
INSTANTIATE_TEST_SUITE_P(
    Math, MathEulerRoundTrip,
    ::testing::Values(
        // Canonical inputs come back unchanged.
        EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 0, 0}, {30, 0, 0}}, EulerCase{{0, 45, 0}, {0, 45, 0}},
        EulerCase{{0, 0, 60}, {0, 0, 60}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
        EulerCase{{330, 200, 100}, {330, 200, 100}}, EulerCase{{89, 10, 20}, {89, 10, 20}},
        EulerCase{{271, 350, 359.5f}, {271, 350, 359.5f}}, EulerCase{{45, 359.9f, 0.1f}, {45, 359.9f, 0.1f}},
        EulerCase{{0, 180, 0}, {0, 180, 0}}, EulerCase{{0, 0, 180}, {0, 0, 180}},
        EulerCase{{60, 180, 180}, {60, 180, 180}},
        // Out-of-range inputs are wrapped.
        EulerCase{{-30, -90, 370}, {330, 270, 10}}, EulerCase{{720, 725, -725}, {0, 5, 355}},
        // Pitch past the vertical is expressed with pitch in [-90, 90].
        EulerCase{{120, 0, 0}, {60, 180, 180}}, EulerCase{{180, 0, 0}, {0, 180, 180}},
        EulerCase{{-120, 30, 40}, {300, 210, 220}},
        // Poles: roll is 0 and the turn about the vertical goes into yaw
        // (at +90 roll turns against yaw, at -90 with it).
        EulerCase{{90, 0, 0}, {90, 0, 0}}, EulerCase{{90, 30, 0}, {90, 30, 0}},
        EulerCase{{90, 30, 70}, {90, 320, 0}}, EulerCase{{90, 0, 45}, {90, 315, 0}},
        EulerCase{{-90, 0, 0}, {270, 0, 0}}, EulerCase{{-90, 30, 70}, {270, 100, 0}},
        EulerCase{{270, 200, 300}, {270, 140, 0}}, EulerCase{{450, 10, 5}, {90, 5, 0}}));

TEST(Math, EulerRoundTripRandomRotations) {
    Lcg rng{42};
    for (int i = 0; i < 500; ++i) {
        Quat q = rng.rotation();
        Vec3 e = q.eulerAngles();
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // Compares rotations and not angles, since random input may lie outside the canonical
        // range. The tolerance is doubled for the rounding of the round trip.
        EXPECT_TRUE(sameRotation(Quat::euler(e), q, 2e-3f)) << "case " << i;
    }
}

TEST(Math, EulerRoundTripNearPoles) {
    // Fourteen pitches on and around both poles, each with four yaws and four rolls. Close to a
    // pole yaw and roll nearly cancel or add up, so the separate angles are ill-defined and just
    // the recomposed rotation is compared.
    for (float pitch : {89.0f, 89.9f, 89.99f, 89.999f, 89.9999f, 90.0f, 90.0001f, 90.01f, 91.0f, -89.0f,
                        -89.999f, -90.0f, -90.001f, -91.0f}) {
        for (float yaw : {0.0f, 37.0f, 180.0f, 300.0f}) {
            for (float roll : {0.0f, 25.0f, 170.0f, 290.0f}) {
                Quat q = Quat::euler(pitch, yaw, roll);
                Vec3 e = q.eulerAngles();
                EXPECT_TRUE(sameRotation(Quat::euler(e), q, 2e-3f)) << pitch << ", " << yaw << ", " << roll;
            }
        }
    }
    // Rotations built by other means that land on a pole.
    Vec3 d = Quat::lookRotation(Vec3::down(), Vec3::forward()).eulerAngles();
    EXPECT_TRUE(angleNear(d.x, 90));
    EXPECT_TRUE(angleNear(d.y, 0));
    // Compared exactly: at a pole the roll has to be zero itself, not a small remainder, with the
    // whole turn in yaw.
    EXPECT_EQ(d.z, 0.0f);
    // Pitched straight up first, then turned by 37 degrees; the turn must come back as yaw.
    Quat up = Quat::angleAxis(37, Vec3::up()) * Quat::angleAxis(-90, Vec3::right());
    Vec3 e = up.eulerAngles();
    // A pitch of -90 is reported as 270, in keeping with the [0, 360) range.
    EXPECT_TRUE(angleNear(e.x, 270));
    EXPECT_TRUE(angleNear(e.y, 37));
    EXPECT_EQ(e.z, 0.0f);
}

TEST(Math, EulerAnglesOfEveryWholeDegreeIsInRange) {
    // The wrap into [0, 360) must never round up to 360.
    for (int d = -720; d <= 720; d += 1) {
        Vec3 e = Quat::euler(0, float(d), 0).eulerAngles();
        ASSERT_GE(e.y, 0.0f) << d;
        ASSERT_LT(e.y, 360.0f) << d;
        // d runs over four full turns while the result covers one, so the comparison is modulo
        // 360.
        ASSERT_TRUE(angleNear(e.y, float(d))) << d;
    }
    // Adding 360 to about -1e-6 rounds to exactly 360 in a float, whose neighbours there are about
    // 3e-5 apart. A plain wrap would therefore leave the half-open range.
    Vec3 tiny = Quat::euler(0, -1e-6f, 0).eulerAngles();
    EXPECT_LT(tiny.y, 360.0f);
}

// ------------------------------------------------------------ look rotation

struct LookCase {
    const char* name;
    Vec3 forward;
    // Need not be a unit vector nor at right angles to `forward`; the cases include slanted, zero
    // and parallel ones.
    Vec3 up;
    Quat expected;
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class MathLookRotation : public ::testing::TestWithParam<LookCase> {};

TEST_P(MathLookRotation, MatchesExpected) {
    const LookCase& c = GetParam();
    Quat q = Quat::lookRotation(c.forward, c.up);
    EXPECT_NEAR(quatLength(q), 1.0f, 1e-5f);
    EXPECT_TRUE(sameRotation(q, c.expected));
    // The zero and 1e-7 long forwards are left out here: they give identity, which does not point
    // along them.
    if (c.forward.magnitude() > 0.01f) {
        EXPECT_TRUE(vecNear(q * Vec3::forward(), c.forward.normalized()));
    }
}

// For {1, 1, 0} the heading is +X and the climb 45 degrees, so yaw is 90 and pitch -45, upward
// being negative. With up along +X the view must roll by -90, written as 270, because a positive
// roll carries up to the left. A slanted up in the plane of forward and world up changes nothing,
// as its forward part is dropped.
INSTANTIATE_TEST_SUITE_P(
    Math, MathLookRotation,
    ::testing::Values(
        LookCase{"forward", Vec3::forward(), Vec3::up(), Quat::identity()},
        LookCase{"right", Vec3::right(), Vec3::up(), Quat::euler(0, 90, 0)},
        LookCase{"left", Vec3::left(), Vec3::up(), Quat::euler(0, 270, 0)},
        LookCase{"back", Vec3::back(), Vec3::up(), Quat::euler(0, 180, 0)},
        LookCase{"unnormalised_forward", {0, 0, 7}, Vec3::up(), Quat::identity()},
        LookCase{"slanted_up_is_orthogonalised", Vec3::forward(), {0, 2, 0.5f}, Quat::identity()},
        LookCase{"up_is_right_rolls", Vec3::forward(), Vec3::right(), Quat::euler(0, 0, 270)},
        LookCase{"upside_down", Vec3::forward(), Vec3::down(), Quat::euler(0, 0, 180)},
        LookCase{"down_45", {0, -1, 1}, Vec3::up(), Quat::euler(45, 0, 0)},
        LookCase{"right_and_up_45", {1, 1, 0}, Vec3::up(), Quat::euler(-45, 90, 0)},
        LookCase{"down_with_forward_up", Vec3::down(), Vec3::forward(), Quat::euler(90, 0, 0)},
        LookCase{"down_with_right_up", Vec3::down(), Vec3::right(), Quat::euler(90, 90, 0)},
        // Degenerate: zero forward gives identity.
        LookCase{"zero_forward", Vec3::zero(), Vec3::up(), Quat::identity()},
        LookCase{"tiny_forward", {0, 1e-7f, 0}, Vec3::up(), Quat::identity()},
        // Degenerate up (zero or parallel to forward): smallest turn of +Z onto forward.
        LookCase{"zero_up", Vec3::right(), Vec3::zero(), Quat::euler(0, 90, 0)},
        LookCase{"straight_down_world_up", Vec3::down(), Vec3::up(), Quat::euler(90, 0, 0)},
        LookCase{"straight_up_world_up", Vec3::up(), Vec3::up(), Quat::euler(-90, 0, 0)},
        LookCase{"straight_up_scaled_up", {0, 3, 0}, {0, -2, 0}, Quat::euler(-90, 0, 0)},
        LookCase{"forward_with_forward_up", Vec3::forward(), Vec3::forward(), Quat::identity()},
        LookCase{"back_with_forward_up", Vec3::back(), Vec3::forward(), Quat::euler(0, 180, 0)}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST(Math, LookRotationProperties) {
    Lcg rng{5};
    for (int i = 0; i < 200; ++i) {
        Vec3 f{rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)};
        Vec3 up{rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)};
        // Skips short vectors and pairs within 5 degrees of parallel or opposite. There the up
        // direction is poorly determined or the fallback applies, and the properties below would
        // not hold to these tolerances.
        if (f.magnitude() < 0.1f || up.magnitude() < 0.1f || host::angle(f, up) < 5 ||
            host::angle(f, up) > 175)
            continue;
        Quat q = Quat::lookRotation(f, up);
        Vec3 qf = q * Vec3::forward(), qu = q * Vec3::up(), qr = q * Vec3::right();
        EXPECT_TRUE(vecNear(qf, f.normalized()));
        EXPECT_NEAR(host::dot(qu, qf), 0.0f, 1e-5f);
        // The rotated up is the given up with its forward part removed.
        EXPECT_TRUE(vecNear(qu, host::projectOnPlane(up, f.normalized()).normalized()));
        // Fixes the handedness: right is up x forward, as (0, 1, 0) x (0, 0, 1) = (1, 0, 0). A
        // mirrored basis would pass the other checks but fail this one.
        EXPECT_TRUE(vecNear(qr, host::cross(qu, qf)));
    }
}

// ------------------------------------------------------------ from-to rotation

TEST(Math, FromToRotation) {
    struct Case {
        Vec3 from, to;
    };
    // Covers quarter turns, vectors of unequal length, parallel vectors and exact half turns. In a
    // half turn the cross product vanishes and gives no axis, so one has to be chosen.
    const std::vector<Case> cases = {
        {Vec3::forward(), Vec3::right()}, {Vec3::forward(), Vec3::down()}, {Vec3::right(), Vec3::up()},
        {{1, 2, 3}, {-3, 0.5f, 2}},       {Vec3::up(), {0, 5, 0}},         {Vec3::forward(), Vec3::back()},
        {Vec3::up(), Vec3::down()},       {Vec3::right(), Vec3::left()},   {{1, 1, 1}, {-2, -2, -2}},
    };
    for (const Case& c : cases) {
        Quat q = Quat::fromToRotation(c.from, c.to);
        SCOPED_TRACE(::testing::PrintToString(c.from) + " -> " + ::testing::PrintToString(c.to));
        EXPECT_NEAR(quatLength(q), 1.0f, 1e-5f);
        EXPECT_TRUE(vecNear(q * c.from.normalized(), c.to.normalized()));
        // Besides reaching the target, the rotation must be the smallest that does: its own angle
        // equals the angle between the vectors, with no extra twist about them.
        EXPECT_NEAR(host::angle(Quat::identity(), q), host::angle(c.from, c.to), kDegTol);
    }
    // A half turn of forward is a yaw, so up stays up.
    EXPECT_TRUE(vecNear(Quat::fromToRotation(Vec3::forward(), Vec3::back()) * Vec3::up(), Vec3::up()));
    // With no direction to start from, the result is exactly identity.
    EXPECT_EQ(Quat::fromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
    EXPECT_TRUE(sameRotation(Quat::fromToRotation(Vec3::forward(), Vec3::right()), Quat::euler(0, 90, 0)));
}

// ------------------------------------------------------------ slerp / lerp / rotateTowards

struct SlerpCase {
    const char* name;
    Quat a, b;
    // May lie outside [0, 1]; slerp is expected to clamp it.
    float t;
    Quat expected;
};
void PrintTo(const SlerpCase& c, std::ostream* os) { *os << c.name; }

class MathQuatSlerp : public ::testing::TestWithParam<SlerpCase> {};

TEST_P(MathQuatSlerp, Interpolates) {
    const SlerpCase& c = GetParam();
    Quat q = host::slerp(c.a, c.b, c.t);
    EXPECT_NEAR(quatLength(q), 1.0f, 1e-5f);
    EXPECT_TRUE(sameRotation(q, c.expected));
}

// Must stay above kYaw90Negated, which is computed from it: namespace-scope objects in one source
// file are initialised in the order of their definitions.
const Quat kYaw90 = Quat::euler(0, 90, 0);
// The same rotation with its sign flipped. Its dot product with identity is negative, so an
// interpolation that ignored the sign would go the long way round.
const Quat kYaw90Negated{-kYaw90.x, -kYaw90.y, -kYaw90.z, -kYaw90.w};

// From 0 to 270 the short way is -90, so half of it is -45. From 350 to 10 the path crosses zero
// and the midpoint is 0, not 180. The nearly equal pair covers ends so close that dividing by the
// sine of the angle between them would lose precision.
INSTANTIATE_TEST_SUITE_P(
    Math, MathQuatSlerp,
    ::testing::Values(
        SlerpCase{"start", Quat::identity(), kYaw90, 0.0f, Quat::identity()},
        SlerpCase{"end", Quat::identity(), kYaw90, 1.0f, kYaw90},
        SlerpCase{"midpoint", Quat::identity(), kYaw90, 0.5f, Quat::euler(0, 45, 0)},
        SlerpCase{"quarter", Quat::identity(), kYaw90, 0.25f, Quat::euler(0, 22.5f, 0)},
        SlerpCase{"t_clamped_high", Quat::identity(), kYaw90, 2.0f, kYaw90},
        SlerpCase{"t_clamped_low", Quat::identity(), kYaw90, -1.0f, Quat::identity()},
        SlerpCase{"negated_end_same_path", Quat::identity(), kYaw90Negated, 0.5f, Quat::euler(0, 45, 0)},
        SlerpCase{"shortest_path_wraps", Quat::identity(), Quat::euler(0, 270, 0), 0.5f,
                  Quat::euler(0, -45, 0)},
        SlerpCase{"shortest_path_across_zero", Quat::euler(0, 350, 0), Quat::euler(0, 10, 0), 0.5f,
                  Quat::identity()},
        SlerpCase{"same_rotation", kYaw90, kYaw90, 0.3f, kYaw90},
        SlerpCase{"nearly_same", kYaw90, Quat::euler(0, 90.001f, 0), 0.5f, Quat::euler(0, 90.0005f, 0)},
        SlerpCase{"other_axis_midpoint", Quat::euler(0, 0, 0), Quat::euler(0, 0, 120), 0.5f,
                  Quat::euler(0, 0, 60)},
        SlerpCase{"near_half_turn", Quat::identity(), Quat::euler(0, 179, 0), 0.5f,
                  Quat::euler(0, 89.5f, 0)}),
    [](const ::testing::TestParamInfo<SlerpCase>& info) { return std::string(info.param.name); });

TEST(Math, SlerpAngleIsLinearInT) {
    Lcg rng{9};
    for (int i = 0; i < 50; ++i) {
        Quat a = rng.rotation(), b = rng.rotation();
        float total = host::angle(a, b);
        for (float t : {0.1f, 0.5f, 0.9f}) {
            Quat q = host::slerp(a, b, t);
            // A share t of the angle lies behind q and 1 - t ahead of it: for ends 100 degrees
            // apart and t = 0.1, that is 10 and 90. Checking both sides also shows that q is on
            // the arc and not beside it.
            EXPECT_NEAR(host::angle(a, q), total * t, 5e-3f);
            EXPECT_NEAR(host::angle(q, b), total * (1 - t), 5e-3f);
        }
    }
}

TEST(Math, SlerpUnclampedExtrapolates) {
    // Twice a 90 degree turn is 180, and below, minus half of it is -45: outside [0, 1] the motion
    // continues at the same rate.
    EXPECT_TRUE(sameRotation(host::slerpUnclamped(Quat::identity(), kYaw90, 2.0f), Quat::euler(0, 180, 0)));
    EXPECT_TRUE(sameRotation(host::slerpUnclamped(Quat::identity(), kYaw90, -0.5f), Quat::euler(0, -45, 0)));
}

TEST(Math, QuatLerp) {
    EXPECT_TRUE(sameRotation(host::lerp(Quat::identity(), kYaw90, 0.0f), Quat::identity()));
    EXPECT_TRUE(sameRotation(host::lerp(Quat::identity(), kYaw90, 1.0f), kYaw90));
    // t = 5 is clamped to 1, unlike in slerpUnclamped.
    EXPECT_TRUE(sameRotation(host::lerp(Quat::identity(), kYaw90, 5.0f), kYaw90));
    // Symmetric interpolation of two rotations: nlerp and slerp agree at the midpoint.
    EXPECT_TRUE(sameRotation(host::lerp(Quat::identity(), kYaw90, 0.5f), Quat::euler(0, 45, 0)));
    EXPECT_TRUE(sameRotation(host::lerp(Quat::identity(), kYaw90Negated, 0.5f), Quat::euler(0, 45, 0)));
    Quat q = host::lerp(Quat::euler(10, 20, 30), Quat::euler(50, 60, 70), 0.3f);
    // A straight blend of two unit quaternions cuts through the sphere and comes out shorter than
    // 1, so the result has to be normalised again.
    EXPECT_NEAR(quatLength(q), 1.0f, 1e-6f);
}

TEST(Math, RotateTowards) {
    struct Case {
        Quat from, to;
        float maxDegrees;
        Quat expected;
    };
    // Limits larger than the remaining angle stop at the target instead of passing it, and a limit
    // of 0 does not move at all.
    const std::vector<Case> cases = {
        {Quat::identity(), kYaw90, 30, Quat::euler(0, 30, 0)},
        {Quat::identity(), kYaw90, 90, kYaw90},
        {Quat::identity(), kYaw90, 1000, kYaw90},
        {Quat::identity(), kYaw90, 0, Quat::identity()},
        {Quat::identity(), Quat::euler(0, 270, 0), 30, Quat::euler(0, -30, 0)}, // shortest way
        {kYaw90, kYaw90, 10, kYaw90},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameRotation(host::rotateTowards(c.from, c.to, c.maxDegrees), c.expected))
            << "maxDegrees " << c.maxDegrees;
    }
    // Stepping reaches the target exactly and never moves more than the step.
    Lcg rng{13};
    for (int i = 0; i < 20; ++i) {
        Quat from = rng.rotation(), to = rng.rotation();
        Quat q = from;
        int steps = 0;
        // Ends on exact equality, so the last step must return `to` itself, signs included, and
        // not something merely close. The bound of 100 keeps a failure from looping without end.
        while (!(q == to) && steps < 100) {
            Quat next = host::rotateTowards(q, to, 7.5f);
            EXPECT_LE(host::angle(q, next), 7.5f + kDegTol);
            q = next;
            ++steps;
        }
        EXPECT_EQ(q, to);
        // 180 / 7.5 = 24 steps at most, plus one for rounding.
        EXPECT_LE(steps, 25); // at most 180 degrees away
    }
}

// ------------------------------------------------------------ smoothDamp

struct SmoothDampCase {
    // Speeds are in units per second; an infinite maxSpeed means no limit.
    float start, target, initialVelocity, smoothTime, deltaTime, maxSpeed;
};

void PrintTo(const SmoothDampCase& c, std::ostream* os) {
    *os << c.start << " -> " << c.target << " v0=" << c.initialVelocity << " smoothTime=" << c.smoothTime
        << " dt=" << c.deltaTime << " maxSpeed=" << c.maxSpeed;
}

class MathSmoothDamp : public ::testing::TestWithParam<SmoothDampCase> {};

TEST_P(MathSmoothDamp, ConvergesWithoutOvershoot) {
    const SmoothDampCase& c = GetParam();
    float x = c.start, v = c.initialVelocity;
    // With start equal to target the sign is -1, so that case still requires that x does not fall
    // below the target.
    float dir = c.target > c.start ? 1.0f : -1.0f;
    float distance = std::abs(c.target - c.start);
    // Enough time for the speed limit to cover the distance, plus settling time.
    float maxTime =
        10 * std::max(c.smoothTime, c.deltaTime) + (std::isinf(c.maxSpeed) ? 0 : 2 * distance / c.maxSpeed);
    // For 0 to 10 with smoothTime 0.3 this is about 3 s, or 180 steps of 1/60 s. For 0 to 100 at
    // speed 20 it is 5 + 10 = 15 s, about 900 steps. A zero smoothTime falls back on deltaTime and
    // still gets about ten.
    int steps = int(std::ceil(maxTime / c.deltaTime));
    for (int i = 0; i < steps; ++i) {
        float prev = x;
        // `v` is passed by reference and carries the velocity from one step to the next; it has to
        // be the same variable throughout.
        x = host::smoothDamp(x, c.target, v, c.smoothTime, c.deltaTime, c.maxSpeed);
        // Multiplying by the direction makes an overshoot positive whether x rises or falls. No
        // tolerance is given: even the smallest overshoot fails.
        ASSERT_LE((x - c.target) * dir, 0.0f) << "overshot at step " << i << ": " << x;
        // The bound is checked for motions that begin at rest, since a given initial velocity
        // could exceed it by itself. The factor 1.001 absorbs rounding.
        if (!std::isinf(c.maxSpeed) && c.initialVelocity == 0) {
            ASSERT_LE(std::abs(x - prev), c.maxSpeed * c.deltaTime * 1.001f) << "too fast at step " << i;
        }
    }
    // Scales with the distance: 1e-3 for 0 to 1, but 0.1 for 0 to 100.
    EXPECT_NEAR(x, c.target, 1e-3f * std::max(1.0f, distance));
}

// The entry with velocity 100 and 0.1 s steps would travel some 10 units towards a target 1 unit
// away, so the result has to be held at the target. The one with velocity -3 must first turn
// round.
INSTANTIATE_TEST_SUITE_P(Math, MathSmoothDamp,
                         ::testing::Values(SmoothDampCase{0, 10, 0, 0.3f, 1 / 60.0f, INFINITY},
                                           SmoothDampCase{10, 0, 0, 0.3f, 1 / 60.0f, INFINITY},
                                           SmoothDampCase{-5, 5, 0, 1.0f, 0.02f, INFINITY},
                                           SmoothDampCase{0, 1, 0, 0.1f, 0.5f, INFINITY}, // dt >> smoothTime
                                           SmoothDampCase{0, 1, 0, 0.0f, 1 / 60.0f,
                                                          INFINITY},                        // zero smoothTime
                                           SmoothDampCase{0, 1, 100, 1.0f, 0.1f, INFINITY}, // would overshoot
                                           SmoothDampCase{0, 1, -3, 0.5f, 1 / 30.0f, INFINITY}, // moving away
                                           SmoothDampCase{0, 100, 0, 0.5f, 1 / 60.0f, 20.0f}, // speed-limited
                                           SmoothDampCase{50, -50, 0, 0.2f, 0.05f, 5.0f},
                                           SmoothDampCase{3, 3, 0, 0.3f, 1 / 60.0f, INFINITY}));

TEST(Math, SmoothDampTimescale) {
    // smoothTime is roughly the time to get there: past half way after one
    // smoothTime, within 2% after three.
    float x = 0, v = 0;
    const float dt = 1 / 120.0f, smoothTime = 0.5f;
    // 60 steps of 1/120 s are 0.5 s, one smoothTime. The 120 steps below bring the total to 1.5 s,
    // or three.
    for (int i = 0; i < 60; ++i)
        x = host::smoothDamp(x, 1, v, smoothTime, dt);
    // Bounded on both sides: the value has to be well on its way, yet not practically there.
    EXPECT_GT(x, 0.5f);
    EXPECT_LT(x, 0.9f);
    for (int i = 0; i < 120; ++i)
        x = host::smoothDamp(x, 1, v, smoothTime, dt);
    EXPECT_GT(x, 0.98f);
    // The result does not depend much on the frame rate.
    float y = 0, w = 0;
    // Both loops simulate the same 0.5 s: 18 steps at 36 per second here and 90 steps at 180 per
    // second below.
    for (int i = 0; i < 18; ++i)
        y = host::smoothDamp(y, 1, w, smoothTime, 1 / 36.0f);
    float z = 0, u = 0;
    for (int i = 0; i < 90; ++i)
        z = host::smoothDamp(z, 1, u, smoothTime, 1 / 180.0f);
    EXPECT_NEAR(y, z, 1e-3f);
}

TEST(Math, SmoothDampZeroDeltaTimeKeepsState) {
    float v = 2;
    // With no time passing, working out a velocity as distance over time would divide by zero.
    // Position and velocity must come back exactly as they went in.
    EXPECT_EQ(host::smoothDamp(1.0f, 5.0f, v, 0.3f, 0.0f), 1.0f);
    EXPECT_EQ(v, 2.0f);
    Vec3 vel{1, 2, 3};
    EXPECT_EQ(host::smoothDamp(Vec3::one(), Vec3::zero(), vel, 0.3f, 0.0f), Vec3::one());
    EXPECT_EQ(vel, Vec3(1, 2, 3));
}

TEST(Math, SmoothDampVec3) {
    struct Case {
        Vec3 start, target, velocity;
        float smoothTime, maxSpeed;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {3, 4, 0}, {0, 0, 0}, 0.3f, INFINITY},
        {{1, -2, 5}, {-4, 0, 2}, {0, 0, 0}, 1.0f, INFINITY},
        {{0, 0, 0}, {1, 0, 0}, {50, 0, 0}, 0.5f, INFINITY}, // would overshoot
        {{0, 0, 0}, {0, 0, 100}, {0, 0, 0}, 0.5f, 10.0f},   // speed-limited
    };
    // Runs 30 s of simulated time. The speed-limited case needs at least 100 / 10 = 10 s of it
    // just to cover the distance.
    for (const Case& c : cases) {
        Vec3 x = c.start, v = c.velocity;
        Vec3 toTarget = c.target - c.start;
        const float dt = 1 / 60.0f;
        for (int i = 0; i < 60 * 30; ++i) {
            Vec3 prev = x;
            x = host::smoothDamp(x, c.target, v, c.smoothTime, dt, c.maxSpeed);
            // The dot product with the original direction turns positive once x passes the plane
            // through the target, which extends the scalar overshoot test to three dimensions.
            ASSERT_LE(host::dot(x - c.target, toTarget), 1e-6f) << "overshot at step " << i;
            if (!std::isinf(c.maxSpeed)) {
                // The limit applies to the length of the whole movement, not to each axis by
                // itself.
                ASSERT_LE((x - prev).magnitude(), c.maxSpeed * dt * 1.001f);
            }
        }
        EXPECT_TRUE(vecNear(x, c.target, 1e-3f));
    }
}

TEST(Math, SmoothDampAngleTakesShortestWay) {
    float a = 350, v = 0;
    for (int i = 0; i < 600; ++i) {
        a = host::smoothDampAngle(a, 10, v, 0.2f, 1 / 60.0f);
        // The way from 350 to 10 is +20 degrees, so the value climbs towards 370 and is not
        // wrapped on the way. Going down through 180 would break this bound at once.
        ASSERT_GE(a, 350.0f);
        ASSERT_LE(a, 370.0f);
    }
    // The end value is near 370, which equals 10 modulo 360.
    EXPECT_TRUE(angleNear(a, 10));
}

// ------------------------------------------------------------ angles

struct DeltaAngleCase {
    // `expected` is the signed turn from current to target, the short way.
    float current, target, expected;
};
void PrintTo(const DeltaAngleCase& c, std::ostream* os) { *os << c.current << " -> " << c.target; }

class MathDeltaAngle : public ::testing::TestWithParam<DeltaAngleCase> {};

TEST_P(MathDeltaAngle, ShortestDifference) {
    const DeltaAngleCase& c = GetParam();
    float d = host::deltaAngle(c.current, c.target);
    EXPECT_NEAR(d, c.expected, 1e-4f) << c.current << " -> " << c.target;
    // The range is half-open: -180 is excluded and 180 included, so a half turn has a single
    // answer whichever way it is written.
    EXPECT_GT(d, -180.0f);
    EXPECT_LE(d, 180.0f);
}

// Full turns drop out first: from -725 to 725 is 1450 = 4 x 360 + 10, giving 10. From 10 to 350 is
// 340, more than half a turn, so it becomes -20. The half turns 0 to 180, 180 to 0 and 0 to -180
// all give +180.
INSTANTIATE_TEST_SUITE_P(Math, MathDeltaAngle,
                         ::testing::Values(DeltaAngleCase{0, 0, 0}, DeltaAngleCase{0, 90, 90},
                                           DeltaAngleCase{90, 0, -90}, DeltaAngleCase{10, 350, -20},
                                           DeltaAngleCase{350, 10, 20}, DeltaAngleCase{0, 180, 180},
                                           DeltaAngleCase{180, 0, 180}, DeltaAngleCase{0, -180, 180},
                                           DeltaAngleCase{-90, 90, 180}, DeltaAngleCase{0, 181, -179},
                                           DeltaAngleCase{0, 179, 179}, DeltaAngleCase{0, 540, 180},
                                           DeltaAngleCase{720, 0, 0}, DeltaAngleCase{0, -190, 170},
                                           DeltaAngleCase{-170, 170, -20}, DeltaAngleCase{1080.5f, 0, -0.5f},
                                           DeltaAngleCase{0, 359.9f, -0.1f}, DeltaAngleCase{-725, 725, 10}));

TEST(Math, DeltaAngleRangeNearHalfTurn) {
    for (float base : {0.0f, 17.0f, -400.0f, 1000.0f}) {
        for (float off : {179.9999f, 180.0f, 180.0001f, -179.9999f, -180.0f, -180.0001f}) {
            // Adding the offset to a base such as 1000 rounds in float and may land on either side
            // of the half turn. So the range is asserted here and not the value.
            float d = host::deltaAngle(base, base + off);
            EXPECT_GT(d, -180.0f) << base << " + " << off;
            EXPECT_LE(d, 180.0f) << base << " + " << off;
        }
    }
}

TEST(Math, LerpAndMoveTowardsAngle) {
    EXPECT_TRUE(angleNear(host::lerpAngle(350, 10, 0.5f), 0));
    // 350 + 0.5 x 20 = 360: the result is not wrapped back to 0, which the modular comparison
    // above it would hide.
    EXPECT_NEAR(host::lerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    // 10 + 0.25 x (-20) = 5, going down across zero.
    EXPECT_NEAR(host::lerpAngle(10, 350, 0.25f), 5.0f, 1e-4f);
    EXPECT_NEAR(host::lerpAngle(0, 90, 2.0f), 90.0f, 1e-4f);

    struct Case {
        float current, target, maxDelta, expected;
    };
    // While on the way the value is left unwrapped, as in 0 to 270 by 45, which gives -45. Once
    // the limit covers the rest, the target itself comes back: 350 to 10 by 30 gives 10, not 370.
    for (const Case& c : std::vector<Case>{{350, 10, 5, 355},
                                           {350, 10, 30, 10},
                                           {10, 350, 5, 5},
                                           {0, 90, 90, 90},
                                           {0, 270, 45, -45},
                                           {0, 0, 5, 0}}) {
        EXPECT_NEAR(host::moveTowardsAngle(c.current, c.target, c.maxDelta), c.expected, 1e-4f)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
}

TEST(Math, VectorAngles) {
    struct Case {
        Vec3 from, to;
        float expected;
    };
    // Lengths do not matter, except that a zero or 1e-6 long vector has no usable direction and
    // gives 0. The last entry is 0.001 radians, or 0.0573 degrees; an arccosine of a float so
    // close to 1 would be too coarse for it.
    for (const Case& c : std::vector<Case>{{Vec3::right(), Vec3::up(), 90},
                                           {Vec3::right(), Vec3::left(), 180},
                                           {Vec3::right(), Vec3::right(), 0},
                                           {{1, 1, 0}, {1, 0, 0}, 45},
                                           {{3, 0, 0}, {0, 0, 0.5f}, 90},
                                           {Vec3::zero(), Vec3::up(), 0},
                                           {Vec3::up(), Vec3::zero(), 0},
                                           {{1e-6f, 0, 0}, Vec3::up(), 0},
                                           {Vec3::forward(), {0, 1e-3f, 1}, 0.0572958f}}) {
        EXPECT_NEAR(host::angle(c.from, c.to), c.expected, 1e-4f)
            << ::testing::PrintToString(c.from) << " " << ::testing::PrintToString(c.to);
    }
}

TEST(Math, SignedAngle) {
    struct Case {
        Vec3 from, to, axis;
        float expected;
    };
    // The sign depends on the axis: forward to right is +90 seen about up and -90 about down.
    // Swapping the two vectors flips it as well.
    for (const Case& c : std::vector<Case>{{Vec3::forward(), Vec3::right(), Vec3::up(), 90},
                                           {Vec3::right(), Vec3::forward(), Vec3::up(), -90},
                                           {Vec3::forward(), Vec3::left(), Vec3::up(), -90},
                                           {Vec3::forward(), Vec3::right(), Vec3::down(), -90},
                                           {Vec3::up(), Vec3::forward(), Vec3::right(), 90},
                                           {Vec3::right(), Vec3::up(), Vec3::forward(), 90},
                                           {Vec3::forward(), {1, 0, 1}, Vec3::up(), 45},
                                           {Vec3::forward(), Vec3::forward(), Vec3::up(), 0}}) {
        EXPECT_NEAR(host::signedAngle(c.from, c.to, c.axis), c.expected, 1e-4f);
    }
    // Agrees with angleAxis: rotating by +a about an axis gives a signed angle of +a.
    for (float a : {-170.0f, -90.0f, -30.0f, 10.0f, 45.0f, 120.0f, 179.0f}) {
        Vec3 axis{0.3f, 1, -0.2f};
        // Puts v at right angles to the axis. With a part along the axis, the angle between v and
        // its rotated copy would be smaller than the rotation's own angle.
        Vec3 v = host::projectOnPlane({1, 0.5f, 0.7f}, axis);
        EXPECT_NEAR(host::signedAngle(v, Quat::angleAxis(a, axis) * v, axis), a, 1e-3f);
    }
}

// ------------------------------------------------------------ moveTowards

TEST(Math, MoveTowardsScalar) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    for (const Case& c : std::vector<Case>{{0, 10, 3, 3},
                                           {0, 10, 20, 10},
                                           {10, 0, 3, 7},
                                           {0, -10, 4, -4},
                                           {0, 1, 1, 1},
                                           {5, 5, 1, 5},
                                           {5, 5, 0, 5},
                                           {0.1f, 0.3f, 0.2f, 0.3f}}) {
        // Compared exactly: a step that reaches the target returns the target. The last entry must
        // give 0.3f itself, however 0.1f + 0.2f happens to round.
        EXPECT_EQ(host::moveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }
}

TEST(Math, MoveTowardsVector) {
    struct Case {
        Vec3 current, target;
        float maxDelta;
        Vec3 expected;
    };
    // The way to {3, 4, 0} is 5 long, so a step of 1 covers a fifth: {0.6, 0.8, 0}. Steps of 5 and
    // 10 both end on the target. The last entry starts there, where the distance to divide by is
    // zero.
    for (const Case& c : std::vector<Case>{{{0, 0, 0}, {3, 4, 0}, 1, {0.6f, 0.8f, 0}},
                                           {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
                                           {{0, 0, 0}, {3, 4, 0}, 10, {3, 4, 0}},
                                           {{1, 1, 1}, {1, 1, -1}, 0.5f, {1, 1, 0.5f}},
                                           {{2, 2, 2}, {2, 2, 2}, 1, {2, 2, 2}}}) {
        EXPECT_TRUE(vecNear(host::moveTowards(c.current, c.target, c.maxDelta), c.expected));
    }
    // Stepping lands exactly on the target, with no step longer than maxDelta.
    Vec3 x{-3, 7, 1}, target{4, -2, 0.5f};
    int steps = 0;
    // The distance is about 11.4, so steps of 0.7 need 17. The limit of 100 just stops the loop if
    // the exact target is not hit.
    while (!(x == target) && steps < 100) {
        Vec3 next = host::moveTowards(x, target, 0.7f);
        EXPECT_LE(host::distance(x, next), 0.7f + 1e-5f);
        EXPECT_LE(host::distance(next, target), host::distance(x, target));
        x = next;
        ++steps;
    }
    EXPECT_EQ(x, target);
}

// ------------------------------------------------------------ scalar helpers

TEST(Math, Repeat) {
    struct Case {
        float v, length, expected;
    };
    // The result takes the sign of the length and not of the value: -10 in 360 gives 350, where a
    // C remainder would give -10.
    for (const Case& c : std::vector<Case>{{370, 360, 10},
                                           {-10, 360, 350},
                                           {360, 360, 0},
                                           {0, 360, 0},
                                           {-360, 360, 0},
                                           {720.5f, 360, 0.5f},
                                           {5.5f, 2, 1.5f},
                                           {-0.5f, 2, 1.5f},
                                           {1.999f, 2, 1.999f}}) {
        EXPECT_NEAR(host::repeat(c.v, c.length), c.expected, 1e-4f) << c.v << " in " << c.length;
    }
    // For a tiny negative value, 360 + v rounds to 360 in float, outside the range. The large
    // values check that the result stays inside when the input's precision is coarser than a
    // degree.
    for (float v : {-1e-8f, -1e-6f, -360.00001f, 1e9f, -1e9f, 359.99999f}) {
        float r = host::repeat(v, 360);
        EXPECT_GE(r, 0.0f) << v;
        EXPECT_LT(r, 360.0f) << v;
    }
}

TEST(Math, PingPong) {
    struct Case {
        float t, length, expected;
    };
    // With length 2 the pattern repeats after 4: it rises to 2 at t = 2, is back to 1 at t = 3 and
    // 0 at t = 4. A negative t mirrors, so -1 also gives 1.
    for (const Case& c : std::vector<Case>{
             {0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}, {2.5f, 2, 1.5f}}) {
        EXPECT_NEAR(host::pingPong(c.t, c.length), c.expected, 1e-5f) << c.t;
    }
}

TEST(Math, LerpClampsButLerpUnclampedDoesNot) {
    EXPECT_EQ(host::lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_EQ(host::lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(host::lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(host::lerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(host::lerpUnclamped(0.0f, 10.0f, -1.0f), -10.0f);
    EXPECT_EQ(host::lerp(0.1f, 0.7f, 1.0f), 0.7f); // exact at the end point

    EXPECT_TRUE(vecNear(host::lerp(Vec3::zero(), {2, 4, 6}, 0.5f), {1, 2, 3}));
    EXPECT_TRUE(vecNear(host::lerp(Vec3::zero(), {2, 4, 6}, 2.0f), {2, 4, 6}));
    EXPECT_TRUE(vecNear(host::lerpUnclamped(Vec3::zero(), {2, 4, 6}, 2.0f), {4, 8, 12}));
    EXPECT_TRUE(vecNear(host::lerpUnclamped(Vec3::zero(), {2, 4, 6}, -0.5f), {-1, -2, -3}));

    EXPECT_EQ(host::lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // The clamp covers alpha together with the colour channels: beyond either end the result
    // equals that end exactly.
    EXPECT_EQ(host::lerp(Color::clear(), Color::white(), 3.0f), Color::white());
    EXPECT_EQ(host::lerp(Color::clear(), Color::white(), -3.0f), Color::clear());
}

TEST(Math, ScalarHelpers) {
    EXPECT_EQ(host::clamp(5, 0, 3), 3);
    EXPECT_EQ(host::clamp(-1, 0, 3), 0);
    EXPECT_EQ(host::clamp(2, 0, 3), 2);
    EXPECT_EQ(host::clamp01(1.5f), 1.0f);
    EXPECT_EQ(host::clamp01(-0.5f), 0.0f);
    EXPECT_EQ(host::clamp01(0.25f), 0.25f);

    EXPECT_NEAR(host::inverseLerp(10, 20, 15), 0.5f, 1e-6f);
    // The ends may be given in descending order: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_NEAR(host::inverseLerp(20, 10, 12), 0.8f, 1e-6f);
    EXPECT_EQ(host::inverseLerp(10, 20, 30), 1.0f);
    EXPECT_EQ(host::inverseLerp(10, 20, 0), 0.0f);
    // Equal ends leave no interval to divide by, and the result is defined as 0.
    EXPECT_EQ(host::inverseLerp(5, 5, 5), 0.0f);

    EXPECT_EQ(host::smoothStep(0, 10, 0), 0.0f);
    EXPECT_EQ(host::smoothStep(0, 10, 1), 10.0f);
    EXPECT_NEAR(host::smoothStep(0, 10, 0.5f), 5.0f, 1e-5f);
    // t² (3 - 2t) at 0.25 is 0.0625 x 2.5 = 0.15625, times the span of 10.
    EXPECT_NEAR(host::smoothStep(0, 10, 0.25f), 1.5625f, 1e-5f);
    EXPECT_EQ(host::smoothStep(0, 10, 2), 10.0f);

    EXPECT_TRUE(host::approximately(1.0f, 1.0f));
    // The tolerance grows with the values: a difference of 0.5 passes at a million, while 0.001 is
    // too much at 1.
    EXPECT_TRUE(host::approximately(1000000.0f, 1000000.5f));
    EXPECT_TRUE(host::approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(host::approximately(1.0f, 1.001f));
    // A purely relative tolerance shrinks to nothing at zero, so this case needs a small absolute
    // one or a comparison that accepts equality.
    EXPECT_TRUE(host::approximately(0.0f, 0.0f));
}

// ------------------------------------------------------------ vector helpers

TEST(Math, Normalized) {
    struct Case {
        Vec3 in, expected;
    };
    // Squaring 1e30 overflows a float, so the length has to be worked out in a wider type or after
    // scaling. At the other end 1e-4 still normalises while 9e-6 yields zero: vectors that short
    // count as having no direction.
    for (const Case& c : std::vector<Case>{{{3, 4, 0}, {0.6f, 0.8f, 0}},
                                           {{0, 0, -2}, {0, 0, -1}},
                                           {{1e-4f, 0, 0}, {1, 0, 0}},
                                           {{1e30f, 0, 1e30f}, {0.70710678f, 0, 0.70710678f}},
                                           {{9e-6f, 0, 0}, {0, 0, 0}},
                                           {{1e-6f, 1e-6f, 0}, {0, 0, 0}},
                                           {{0, 0, 0}, {0, 0, 0}}}) {
        EXPECT_TRUE(vecNear(c.in.normalized(), c.expected)) << ::testing::PrintToString(c.in);
    }
    EXPECT_EQ(host::Vec2(3, 4).normalized(), host::Vec2(0.6f, 0.8f));
    EXPECT_EQ(host::Vec2(1e-6f, 0).normalized(), host::Vec2());
}

TEST(Math, ProjectReflectClamp) {
    // The direction need not be a unit vector: the dot product 8 over the squared length 4 gives
    // 2, times {0, 2, 0} is {0, 4, 0}.
    EXPECT_TRUE(vecNear(host::project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}));
    EXPECT_TRUE(vecNear(host::project({3, 4, 5}, Vec3::zero()), Vec3::zero()));
    EXPECT_TRUE(vecNear(host::projectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5}));
    // Nothing can be projected onto a zero normal, so project() gives zero and the plane version
    // returns its input unchanged.
    EXPECT_TRUE(vecNear(host::projectOnPlane({3, 4, 5}, Vec3::zero()), {3, 4, 5}));
    // v - 2 (v · n) n: the dot product is -1, so twice the normal is added and the downward part
    // turns upward.
    EXPECT_TRUE(vecNear(host::reflect({1, -1, 0}, Vec3::up()), {1, 1, 0}));
    EXPECT_TRUE(vecNear(host::reflect({0, 0, 2}, Vec3::back()), {0, 0, -2}));
    // The length is 5, so the vector is scaled by 2.5 / 5 = 0.5 and keeps its direction.
    EXPECT_TRUE(vecNear(host::clampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_TRUE(vecNear(host::clampMagnitude({3, 4, 0}, 10), {3, 4, 0}));
    EXPECT_TRUE(vecNear(host::clampMagnitude({3, 4, 0}, 0), Vec3::zero()));
    EXPECT_NEAR(host::distance({1, 2, 3}, {4, 6, 3}), 5.0f, 1e-6f);
}

TEST(Math, VectorSlerp) {
    // Cosine and sine of 45 degrees, the components of the halfway direction between two axes.
    const float h = std::sqrt(0.5f);
    struct Case {
        Vec3 a, b;
        float t;
        Vec3 expected;
    };
    // Direction and length are interpolated separately: between lengths 2 and 4 the midpoint is 3
    // long at 45 degrees, hence 3h on each axis. A straight lerp would give {1, 0, 2}. A zero
    // vector has no direction to turn from, so that entry expects the linear midpoint.
    for (const Case& c : std::vector<Case>{{Vec3::right(), Vec3::forward(), 0, Vec3::right()},
                                           {Vec3::right(), Vec3::forward(), 1, Vec3::forward()},
                                           {Vec3::right(), Vec3::forward(), 0.5f, {h, 0, h}},
                                           {Vec3::right(), Vec3::forward(), 2, Vec3::forward()},
                                           {{2, 0, 0}, {0, 0, 4}, 0.5f, {3 * h, 0, 3 * h}},
                                           {{2, 0, 0}, {4, 0, 0}, 0.5f, {3, 0, 0}},
                                           {Vec3::zero(), {0, 2, 0}, 0.5f, {0, 1, 0}}}) {
        EXPECT_TRUE(vecNear(host::slerp(c.a, c.b, c.t), c.expected))
            << ::testing::PrintToString(c.a) << " " << ::testing::PrintToString(c.b) << " t=" << c.t;
    }
    // Opposite directions: the midpoint is some perpendicular of the same length.
    Vec3 mid = host::slerp({0, 0, 2}, {0, 0, -2}, 0.5f);
    // Many perpendiculars are valid here, so the test fixes the length and the absence of a z part
    // and leaves the direction open.
    EXPECT_NEAR(mid.magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(mid.z, 0.0f, 1e-5f);
}

} // namespace
