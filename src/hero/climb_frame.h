#pragma once
// The climbing frame: a climbable object's transform, with its origin on the
// edge line, its right axis along the edge and its forward axis into it.
#include "host/math.h"
#include "host/transform.h"

#include <cmath>

namespace hero_climb {

// Beyond this the hero's right axis is too far off the ledge's to hold it.
inline constexpr float kMaxEdgeAngle = 60;

inline bool alignedWith(const host::Transform& hero, const host::Transform& object) {
    return host::angle(hero.right(), object.right()) < kMaxEdgeAngle;
}

// The hero's position in the object's frame, the object's scale included.
inline host::Vec3 localOf(const host::Transform& object, const host::Transform& hero) {
    return object.inverseTransformPoint(hero.position());
}

inline host::Quat pitchAndYaw(const host::Quat& q) {
    const host::Vec3 e = q.eulerAngles();
    return host::Quat::euler(e.x, e.y, 0);
}

inline host::Quat yawOnly(const host::Quat& q) { return host::Quat::euler(0, q.eulerAngles().y, 0); }

inline float fractionalPart(float t) { return t - std::floor(t); }

} // namespace hero_climb
