#include "kits/vehicle/chase_camera.h"

#include "host/world.h"

#include <cmath>

using host::Vec3;

void ChaseCamera::reflect(host::TypeBuilder<ChaseCamera>& t) {
    t.field("target", &ChaseCamera::target)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("smoothing", &ChaseCamera::smoothing)
        .field("lookHeight", &ChaseCamera::lookHeight);
}

void ChaseCamera::lateUpdate() {
    const host::Transform* t = target.get();
    if (!t) return;
    const Vec3 flat = host::projectOnPlane(t->forward(), Vec3::up());
    if (flat.sqrMagnitude() > 1e-4f) heading_ = flat.normalized();
    const Vec3 place = t->position() - heading_ * distance + Vec3::up() * height;
    // The same share of the way is left after the same game time, whatever the frame rate.
    const float dt = world().time().deltaTime();
    const float k = smoothing > 0 ? 1 - std::exp(-smoothing * dt) : 1;
    const Vec3 at = host::lerpUnclamped(transform().position(), place, k);
    const Vec3 look = t->position() + Vec3::up() * lookHeight - at;
    transform().setPositionAndRotation(at, look.sqrMagnitude() > 1e-8f ? host::Quat::lookRotation(look)
                                                                       : transform().rotation());
}

TRIFORM_COMPONENT(ChaseCamera)
