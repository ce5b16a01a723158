/*
 * Places the camera in two stages: place_ eases toward the spot behind and above the target as if
 * nothing were in the way, then a sphere swept from a pivot over the car limits how far along that
 * line the camera may sit. place_, reach_ and heading_ carry over between frames; enabling the
 * component makes the first two start afresh.
 */
#include "kits/vehicle/chase_camera.h"

#include "host/physics.h"
#include "host/world.h"

#include <cmath>

using host::Vec3;

namespace {

// Casts past the car's own colliders, a little further each time.
constexpr int kMaxCasts = 4;
// Added to each hit distance so that the next cast starts further on even after a hit at distance
// 0.
constexpr float kPastOwn = 0.05f;

bool ownCollider(const host::Transform& car, const host::RaycastHit& hit) {
    const host::Transform* t = hit.transform.get();
    if (t && t->isChildOf(car)) return true;
    // Catches a collider that is not below the car's transform but belongs to the rigidbody on it.
    const host::Rigidbody* body = hit.rigidbody.get();
    return body && &body->transform() == &car;
}

} // namespace

float ChaseCamera::clearance(const host::Transform& car, Vec3 from, Vec3 direction, float distance) {
    float travelled = 0;
    for (int i = 0; i < kMaxCasts && travelled < distance; ++i) {
        host::RaycastHit hit;
        if (!world().physics().sphereCast(from + direction * travelled, clipRadius, direction, hit,
                                          distance - travelled, clipMask, host::QueryTriggers::Ignore))
            return distance;
        if (!ownCollider(car, hit)) return travelled + hit.distance;
        travelled += hit.distance + kPastOwn;
    }
    // Also reached when every allowed cast met the car itself; the view then counts as clear.
    return distance;
}

void ChaseCamera::reflect(host::TypeBuilder<ChaseCamera>& t) {
    t.field("target", &ChaseCamera::target)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("smoothing", &ChaseCamera::smoothing)
        .field("lookHeight", &ChaseCamera::lookHeight)
        .field("clipMask", &ChaseCamera::clipMask)
        .field("clipRadius", &ChaseCamera::clipRadius)
        .range(host::ranges::kLength)
        .field("returnSpeed", &ChaseCamera::returnSpeed)
        .range(host::ranges::kFactor);
}

void ChaseCamera::lateUpdate() {
    const host::Transform* t = target.get();
    if (!t) return;
    const Vec3 flat = host::projectOnPlane(t->forward(), Vec3::up());
    if (flat.sqrMagnitude() > 1e-4f) heading_ = flat.normalized();
    const Vec3 place = t->position() - heading_ * distance + Vec3::up() * height;
    // The same share of the way is left after the same game time, whatever the frame rate.
    const float dt = world().time().deltaTime();
    // At smoothing 5, a frame of 0.02 s covers 1 - exp(-0.1), about 9.5% of the way.
    const float k = smoothing > 0 ? 1 - std::exp(-smoothing * dt) : 1;
    if (!placed_) {
        place_ = transform().position();
        // Infinite, so the first sweep sets the reach outright instead of easing from an old
        // value.
        reach_ = host::kInfinity;
        placed_ = true;
    }
    place_ = host::lerpUnclamped(place_, place, k);

    const Vec3 pivot = t->position() + Vec3::up() * lookHeight;
    const Vec3 out = place_ - pivot;
    const float full = out.magnitude();
    Vec3 at = place_;
    if (full > 1e-4f) {
        const Vec3 direction = out / full;
        const float clear = clearance(*t, pivot, direction, full);
        const float back = returnSpeed > 0 ? 1 - std::exp(-returnSpeed * dt) : 1;
        // Shrinks at once but grows by a share: from 2 with 6 clear, 0.02 s at returnSpeed 3 gives
        // about 2.23.
        reach_ = clear < reach_ ? clear : reach_ + (clear - reach_) * back;
        if (reach_ < full) at = pivot + direction * reach_;
    }
    // Aims from the final position, after any pull-in; a camera sitting on the pivot has no
    // direction to look in and keeps its rotation.
    const Vec3 look = t->position() + Vec3::up() * lookHeight - at;
    transform().setPositionAndRotation(at, look.sqrMagnitude() > 1e-8f ? host::Quat::lookRotation(look)
                                                                       : transform().rotation());
}

TRIFORM_COMPONENT(ChaseCamera)
