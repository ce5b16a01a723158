/*
 * Copies vectors, quaternions and poses component by component between the two libraries, with no
 * change of axes or units, and tests either kind of value for NaN and infinity.
 */
#pragma once
// Conversions between host math and Bullet math.
#include "host/math.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine {

inline btVector3 toBt(host::Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(host::Quat q) { return {q.x, q.y, q.z, q.w}; }
inline host::Vec3 toHost(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline host::Quat toHost(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform pose(host::Vec3 p, host::Quat q) { return btTransform(toBt(q), toBt(p)); }

inline bool finite(host::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(host::Quat q) { return finite(host::Vec3{q.x, q.y, q.z}) && std::isfinite(q.w); }
inline bool finite(const btVector3& v) { return finite(toHost(v)); }
// Tests the rotation's matrix rows as well as the origin, since a broken rotation can sit beside a
// finite position.
inline bool finite(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return finite(t.getOrigin()) && finite(m[0]) && finite(m[1]) && finite(m[2]);
}

} // namespace engine
