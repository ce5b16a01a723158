#include "kits/vehicle/orbit_camera.h"

#include "host/physics.h"
#include "host/world.h"

#include <algorithm>
#include <cmath>

using host::Vec3;

namespace {

// Height of the ground under `at`: the first surface a ray down from `from`
// meets, leaving out the target's own colliders and triggers.
bool groundHeight(host::Physics& physics, Vec3 at, float from, const host::Transform& target, float& height) {
    const Vec3 origin{at.x, from, at.z};
    for (const host::RaycastHit& h : physics.raycastAll(origin, Vec3::down(), host::kInfinity,
                                                        host::kAllLayers, host::QueryTriggers::Ignore)) {
        const host::Transform* t = h.transform.get();
        if (t && (t == &target || t->isChildOf(target))) continue;
        height = h.point.y;
        return true;
    }
    return false;
}

} // namespace

void OrbitCamera::reflect(host::TypeBuilder<OrbitCamera>& t) {
    t.field("target", &OrbitCamera::target)
        .field("distance", &OrbitCamera::distance)
        .field("targetOffsetHeight", &OrbitCamera::targetOffsetHeight)
        .field("sensitivity", &OrbitCamera::sensitivity)
        .field("minPitch", &OrbitCamera::minPitch)
        .field("maxPitch", &OrbitCamera::maxPitch)
        .field("groundClearance", &OrbitCamera::groundClearance)
        .field("horizontalAxis", &OrbitCamera::horizontalAxis)
        .field("verticalAxis", &OrbitCamera::verticalAxis)
        .field("mouseXAxis", &OrbitCamera::mouseXAxis)
        .field("mouseYAxis", &OrbitCamera::mouseYAxis)
        .field("yaw", &OrbitCamera::yaw)
        .field("pitch", &OrbitCamera::pitch);
}

void OrbitCamera::lateUpdate() {
    host::Transform* t = target.get();
    if (!t) return;
    const host::Input& input = world().input();
    const float dt = world().time().deltaTime();
    yaw = host::repeat(yaw + input.getAxis(mouseXAxis) * sensitivity +
                           input.getAxis(horizontalAxis) * sensitivity * dt,
                       360);
    pitch -= input.getAxis(mouseYAxis) * sensitivity + input.getAxis(verticalAxis) * sensitivity * dt;
    pitch = host::clamp(pitch, minPitch, std::max(minPitch, maxPitch));

    const Vec3 focus = t->position() + Vec3::up() * targetOffsetHeight;
    const float reach = std::max(distance, 0.0f);
    auto place = [&](float p) { return focus - host::Quat::euler(p, yaw, 0) * Vec3::forward() * reach; };
    // The ray starts as high as the orbit reaches, so a camera sunk into a
    // raised floor still finds its top (a ceiling lower than that counts as ground).
    const float top = focus.y + reach + groundClearance;
    host::Physics& physics = world().physics();
    Vec3 at = place(pitch);
    float ground = 0;
    // Tilt up, keeping the distance, until the camera clears the ground
    // under it; the ground may rise as the camera comes in.
    for (int tries = 0; tries < 3 && reach > 0; ++tries) {
        if (!groundHeight(physics, at, top, *t, ground) || at.y >= ground + groundClearance - 1e-4f) break;
        at = place(std::asin(host::clamp((ground + groundClearance - focus.y) / reach, -1, 1)) *
                   host::kRad2Deg);
    }
    if (groundHeight(physics, at, top, *t, ground)) at.y = std::max(at.y, ground + groundClearance);
    transform().setPositionAndRotation(at, host::Quat::lookRotation(focus - at));
}

TRIFORM_COMPONENT(OrbitCamera)
