/*
 * Copies vectors, quaternions and poses between the host's types and Bullet's, component by
 * component in the same order, with no change of axes, sign or scale.
 */
#pragma once
// Conversions between host math and Bullet math.
#include "host/math.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

inline btVector3 toBt(host::Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(host::Quat q) { return {q.x, q.y, q.z, q.w}; }
inline host::Vec3 toHost(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline host::Quat toHost(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform pose(host::Vec3 p, host::Quat q) { return btTransform(toBt(q), toBt(p)); }

} // namespace engine
