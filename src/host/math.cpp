#include "host/math.h"

#include <algorithm>
#include <limits>

// Internals compute in double and round once to float: that keeps trig of
// exact multiples of 90 degrees exact, avoids overflow in magnitudes and keeps
// euler decomposition stable near the gimbal poles.

namespace host {

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kDeg2RadD = kPiD / 180.0;
constexpr double kRad2DegD = 180.0 / kPiD;

struct D3 {
    double x, y, z;
};
struct DQ {
    double x, y, z, w;
};

D3 toD(Vec3 v) { return {v.x, v.y, v.z}; }
DQ toD(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 toF(D3 v) { return {float(v.x), float(v.y), float(v.z)}; }
Quat toF(DQ q) { return {float(q.x), float(q.y), float(q.z), float(q.w)}; }

double dotD(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double dotD(DQ a, DQ b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
D3 crossD(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double lenD(D3 a) { return std::sqrt(dotD(a, a)); }
double lenD(DQ a) { return std::sqrt(dotD(a, a)); }
D3 scaleD(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
D3 addD(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 subD(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Unit quaternion, identity for a (nearly) zero one.
DQ normD(DQ q) {
    double n = lenD(q);
    if (!(n > 1e-12)) return {0, 0, 0, 1};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

DQ mulD(DQ a, DQ b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// sin and cos of an angle in degrees, exact at multiples of 90 degrees.
void sinCosDeg(double deg, double& s, double& c) {
    double r = std::remainder(deg, 360.0); // [-180, 180], exact
    double quadrant = std::nearbyint(r / 90.0);
    double rest = (r - quadrant * 90.0) * kDeg2RadD; // [-45, 45] degrees
    double sr = std::sin(rest), cr = std::cos(rest);
    switch (static_cast<int>(quadrant) & 3) {
    case 0:
        s = sr, c = cr;
        break;
    case 1:
        s = cr, c = -sr;
        break;
    case 2:
        s = -sr, c = -cr;
        break;
    default:
        s = -cr, c = sr;
        break;
    }
}

// Rotation by `deg` degrees about a unit axis.
DQ axisAngleD(D3 unitAxis, double deg) {
    double s, c;
    sinCosDeg(deg * 0.5, s, c);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, c};
}

// Wrap degrees into [0, 360) as a float (rounding can never give 360).
float wrap360(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    float f = static_cast<float>(r) + 0.0f; // + 0 turns -0 into +0
    return f >= 360.0f ? 0.0f : f;
}

// Some unit vector perpendicular to the unit vector `v`; for directions near
// the horizontal plane it prefers the vertical axis (so a 180 degree turn of
// "forward" is a yaw).
D3 anyPerpendicular(D3 v) {
    D3 p = crossD(v, {1, 0, 0});
    if (lenD(p) < 0.1) p = crossD(v, {0, 1, 0});
    return scaleD(p, 1.0 / lenD(p));
}

// Quaternion with rotation matrix columns (r, u, f), which must be orthonormal.
DQ fromBasis(D3 r, D3 u, D3 f) {
    // m[row][col]: column 0 = r, column 1 = u, column 2 = f.
    double m00 = r.x, m01 = u.x, m02 = f.x;
    double m10 = r.y, m11 = u.y, m12 = f.y;
    double m20 = r.z, m21 = u.z, m22 = f.z;
    double trace = m00 + m11 + m22;
    DQ q;
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    return normD(q);
}

DQ fromToD(D3 a, D3 b) { // a, b unit
    double d = dotD(a, b);
    if (d < -1.0 + 1e-12) {
        D3 axis = anyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0};
    }
    D3 c = crossD(a, b);
    return normD({c.x, c.y, c.z, 1.0 + d});
}

// Unsigned angle in radians between two nonzero vectors (atan2 is accurate at
// 0 and 180 degrees where acos is not).
double angleRad(D3 a, D3 b) { return std::atan2(lenD(crossD(a, b)), dotD(a, b)); }

} // namespace

// ---------------------------------------------------------------- vectors

Vec2 Vec2::normalized() const {
    double m = std::sqrt(double(x) * x + double(y) * y);
    if (m < kEpsilon) return {};
    return {float(x / m), float(y / m)};
}

Vec3 Vec3::normalized() const {
    double m = lenD(toD(*this));
    if (m < kEpsilon) return zero();
    return toF(scaleD(toD(*this), 1.0 / m));
}

float distance(Vec3 a, Vec3 b) { return float(lenD(subD(toD(a), toD(b)))); }

Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {lerpUnclamped(a.x, b.x, t), lerpUnclamped(a.y, b.y, t), lerpUnclamped(a.z, b.z, t)};
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    D3 d = subD(toD(target), toD(current));
    double dist = lenD(d);
    if (dist == 0 || (maxDelta >= 0 && dist <= maxDelta)) return target;
    return toF(addD(toD(current), scaleD(d, maxDelta / dist)));
}

float angle(Vec3 from, Vec3 to) {
    D3 a = toD(from), b = toD(to);
    if (lenD(a) < kEpsilon || lenD(b) < kEpsilon) return 0.0f;
    return float(angleRad(a, b) * kRad2DegD);
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float unsignedAngle = angle(from, to);
    double s = dotD(toD(axis), crossD(toD(from), toD(to)));
    return s < 0 ? -unsignedAngle : unsignedAngle;
}

Vec3 project(Vec3 v, Vec3 onNormal) {
    D3 n = toD(onNormal);
    double nn = dotD(n, n);
    if (nn < double(kEpsilon) * kEpsilon) return Vec3::zero();
    return toF(scaleD(n, dotD(toD(v), n) / nn));
}

Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) {
    D3 n = toD(planeNormal);
    double nn = dotD(n, n);
    if (nn < double(kEpsilon) * kEpsilon) return v;
    return toF(subD(toD(v), scaleD(n, dotD(toD(v), n) / nn)));
}

Vec3 reflect(Vec3 direction, Vec3 normal) {
    D3 n = toD(normal), d = toD(direction);
    return toF(subD(d, scaleD(n, 2.0 * dotD(n, d))));
}

Vec3 clampMagnitude(Vec3 v, float maxLength) {
    double maxLen = std::max(0.0, double(maxLength));
    D3 d = toD(v);
    double len = lenD(d);
    if (len <= maxLen) return v;
    return toF(scaleD(d, maxLen / len));
}

Vec3 slerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    D3 da = toD(a), db = toD(b);
    double la = lenD(da), lb = lenD(db);
    if (la < kEpsilon || lb < kEpsilon) return lerpUnclamped(a, b, t);
    D3 ua = scaleD(da, 1.0 / la), ub = scaleD(db, 1.0 / lb);
    double theta = angleRad(ua, ub);
    double len = la + (lb - la) * t;
    if (theta < 1e-9) return toF(scaleD(ua, len));
    D3 perp = subD(ub, scaleD(ua, dotD(ua, ub)));
    double perpLen = lenD(perp);
    perp = perpLen > 1e-9 ? scaleD(perp, 1.0 / perpLen) : anyPerpendicular(ua);
    double phi = theta * t;
    D3 dir = addD(scaleD(ua, std::cos(phi)), scaleD(perp, std::sin(phi)));
    return toF(scaleD(dir, len));
}

// Closed-form step of a critically damped spring with angular frequency
// omega = 2 / smoothTime (the Game Programming Gems 4 formulation), with the
// displacement clamped to maxSpeed * smoothTime and a final guard against
// passing the target.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    if (!(deltaTime > 0)) return current;
    double st = std::max(1e-4, double(smoothTime));
    double omega = 2.0 / st;
    double x = omega * deltaTime;
    double decay = std::exp(-x);
    D3 cur = toD(current), goal = toD(target), vel = toD(velocity);
    D3 change = subD(cur, goal);
    double maxChange = std::max(0.0, double(maxSpeed)) * st;
    double changeLen = lenD(change);
    if (changeLen > maxChange) change = scaleD(change, maxChange / changeLen);
    D3 clampedGoal = subD(cur, change);
    D3 temp = scaleD(addD(vel, scaleD(change, omega)), deltaTime);
    D3 newVel = scaleD(subD(vel, scaleD(temp, omega)), decay);
    D3 out = addD(clampedGoal, scaleD(addD(change, temp), decay));
    if (dotD(subD(goal, cur), subD(out, goal)) > 0) { // would pass the target
        velocity = Vec3::zero();
        return target;
    }
    velocity = toF(newVel);
    return toF(out);
}

// ---------------------------------------------------------------- quaternions

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    D3 a = toD(axis);
    double len = lenD(a);
    if (len < kEpsilon) return identity();
    return toF(axisAngleD(scaleD(a, 1.0 / len), degrees));
}

Quat Quat::euler(float pitchX, float yawY, float rollZ) {
    DQ qx = axisAngleD({1, 0, 0}, pitchX);
    DQ qy = axisAngleD({0, 1, 0}, yawY);
    DQ qz = axisAngleD({0, 0, 1}, rollZ);
    return toF(mulD(qy, mulD(qx, qz)));
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    D3 f = toD(forward);
    double fl = lenD(f);
    if (fl < kEpsilon) return identity();
    f = scaleD(f, 1.0 / fl);
    D3 u = toD(up);
    double ul = lenD(u);
    D3 r = ul < kEpsilon ? D3{0, 0, 0} : crossD(scaleD(u, 1.0 / ul), f);
    double rl = lenD(r);
    if (rl < 1e-6) {
        // `up` is zero or parallel to `forward`: take the smallest turn of +Z
        // onto `forward` (looking straight down gives euler(90, 0, 0)).
        return toF(fromToD({0, 0, 1}, f));
    }
    r = scaleD(r, 1.0 / rl);
    return toF(fromBasis(r, crossD(f, r), f));
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    D3 a = toD(from), b = toD(to);
    double la = lenD(a), lb = lenD(b);
    if (la < kEpsilon || lb < kEpsilon) return identity();
    return toF(fromToD(scaleD(a, 1.0 / la), scaleD(b, 1.0 / lb)));
}

// With R = Ry(yaw) Rx(pitch) Rz(roll), row 1 of R is
// (cos p sin r, cos p cos r, -sin p), which gives pitch and roll; yaw is then
// taken from column 0 of R * Rz(-roll), which is (cos y, 0, -sin y) whatever
// the pitch. Taking yaw from what roll leaves keeps the round trip exact even
// where roll itself is poorly conditioned. At the poles (cos p ~ 0) roll is
// set to 0 and the whole turn about the vertical goes into yaw.
Vec3 Quat::eulerAngles() const {
    DQ q = toD(*this);
    if (!(lenD(q) > 1e-12)) return Vec3::zero();
    q = normD(q);
    double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    double xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    double wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    double r00 = 1 - 2 * (yy + zz), r01 = 2 * (xy - wz);
    double r10 = 2 * (xy + wz), r11 = 1 - 2 * (xx + zz), r12 = 2 * (yz - wx);
    double r20 = 2 * (xz - wy), r21 = 2 * (yz + wx);

    double cosPitch = std::hypot(r10, r11);
    double pitch = std::atan2(-r12, cosPitch);
    double roll = 0, sr = 0, cr = 1;
    if (cosPitch > 1e-5) {
        roll = std::atan2(r10, r11);
        sr = r10 / cosPitch;
        cr = r11 / cosPitch;
    }
    double m00 = cr * r00 - sr * r01;
    double m20 = cr * r20 - sr * r21;
    double yaw = std::atan2(-m20, m00);
    return {wrap360(pitch * kRad2DegD), wrap360(yaw * kRad2DegD), wrap360(roll * kRad2DegD)};
}

Quat Quat::inverse() const {
    double n2 = dotD(toD(*this), toD(*this));
    if (!(n2 > 1e-24)) return identity();
    return toF(DQ{-x / n2, -y / n2, -z / n2, w / n2});
}

Quat Quat::normalized() const { return toF(normD(toD(*this))); }

Quat operator*(Quat a, Quat b) { return toF(mulD(toD(a), toD(b))); }

Vec3 operator*(Quat q, Vec3 v) {
    // v' = v + w t + u x t with t = 2 (u x v): the expansion of q v q*.
    D3 u{q.x, q.y, q.z}, dv = toD(v);
    D3 t = scaleD(crossD(u, dv), 2.0);
    return toF(addD(addD(dv, scaleD(t, q.w)), crossD(u, t)));
}

float angle(Quat a, Quat b) {
    DQ r = mulD(DQ{-a.x, -a.y, -a.z, a.w}, toD(b)); // a^-1 b, up to scale
    double v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return float(2.0 * std::atan2(v, std::abs(r.w)) * kRad2DegD);
}

Quat slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

Quat slerpUnclamped(Quat a, Quat b, float t) {
    DQ qa = normD(toD(a)), qb = normD(toD(b));
    double d = dotD(qa, qb);
    if (d < 0) qb = {-qb.x, -qb.y, -qb.z, -qb.w}, d = -d;
    DQ e{qb.x - qa.x * d, qb.y - qa.y * d, qb.z - qa.z * d, qb.w - qa.w * d};
    double theta = std::atan2(lenD(e), d); // half the rotation angle between them
    double ka, kb;
    if (theta < 1e-7) {
        ka = 1.0 - t;
        kb = t;
    } else {
        double s = std::sin(theta);
        ka = std::sin((1.0 - t) * theta) / s;
        kb = std::sin(t * theta) / s;
    }
    return toF(
        normD({qa.x * ka + qb.x * kb, qa.y * ka + qb.y * kb, qa.z * ka + qb.z * kb, qa.w * ka + qb.w * kb}));
}

Quat lerp(Quat a, Quat b, float t) {
    double tt = clamp01(t);
    DQ qa = toD(a), qb = toD(b);
    if (dotD(qa, qb) < 0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    return toF(normD({qa.x + (qb.x - qa.x) * tt, qa.y + (qb.y - qa.y) * tt, qa.z + (qb.z - qa.z) * tt,
                      qa.w + (qb.w - qa.w) * tt}));
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float total = angle(from, to);
    if (total == 0) return to;
    if (maxDegrees >= total) return to;
    return slerpUnclamped(from, to, maxDegrees / total);
}

// ---------------------------------------------------------------- colour

Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {lerpUnclamped(a.r, b.r, t), lerpUnclamped(a.g, b.g, t), lerpUnclamped(a.b, b.b, t),
            lerpUnclamped(a.a, b.a, t)};
}

// ---------------------------------------------------------------- scalars

float clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

// std::lerp: exact at t = 0 and t = 1, monotonic in t.
float lerpUnclamped(float a, float b, float t) { return std::lerp(a, b, t); }

float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01(float((double(v) - a) / (double(b) - a)));
}

float moveTowards(float current, float target, float maxDelta) {
    double d = double(target) - current;
    if (d == 0 || std::abs(d) <= maxDelta) return target;
    return float(current + (d < 0 ? -maxDelta : maxDelta));
}

float deltaAngle(float current, float target) {
    double d = std::fmod(double(target) - current, 360.0);
    if (d < 0) d += 360.0;
    if (d > 180.0) d -= 360.0;
    float f = float(d);
    return f <= -180.0f ? 180.0f : f;
}

float lerpAngle(float a, float b, float t) { return float(a + double(deltaAngle(a, b)) * clamp01(t)); }

float moveTowardsAngle(float current, float target, float maxDelta) {
    float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, float(current + double(delta)), maxDelta);
}

float repeat(float v, float length) {
    if (!(length > 0)) return 0.0f;
    double r = std::fmod(double(v), double(length));
    if (r < 0) r += length;
    float f = float(r) + 0.0f;
    return f >= length ? 0.0f : f;
}

float pingPong(float t, float length) {
    if (!(length > 0)) return 0.0f;
    double r = repeat(t, length * 2.0f);
    return float(length - std::abs(r - length));
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    if (!(deltaTime > 0)) return current;
    double st = std::max(1e-4, double(smoothTime));
    double omega = 2.0 / st;
    double decay = std::exp(-omega * deltaTime);
    double maxChange = std::max(0.0, double(maxSpeed)) * st;
    double change = std::clamp(double(current) - target, -maxChange, maxChange);
    double clampedGoal = current - change;
    double temp = (velocity + omega * change) * deltaTime;
    double newVel = (velocity - omega * temp) * decay;
    double out = clampedGoal + (change + temp) * decay;
    if ((double(target) - current) * (out - target) > 0) { // would pass the target
        velocity = 0.0f;
        return target;
    }
    velocity = float(newVel);
    return float(out);
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    target = float(current + double(deltaAngle(current, target)));
    return smoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

float smoothStep(float from, float to, float t) {
    double u = clamp01(t);
    u = u * u * (3.0 - 2.0 * u);
    return float(to * u + from * (1.0 - u));
}

bool approximately(float a, float b) {
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)),
                                      std::numeric_limits<float>::denorm_min() * 8.0f);
}

} // namespace host
