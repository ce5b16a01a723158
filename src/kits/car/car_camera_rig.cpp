/*
 * Poses its own transform in lateUpdate, either copied from the chosen viewpoint or worked out on
 * an orbit around the car. The switch methods only change `viewpoint` and `freeYaw`, and the next
 * lateUpdate acts on them. Without a car the pose is left alone, even with a viewpoint chosen.
 */
#include "kits/car/car_camera_rig.h"

#include "host/log.h"
#include "host/world.h"

using host::Vec3;

void CarCameraRig::reflect(host::TypeBuilder<CarCameraRig>& t) {
    t.field("car", &CarCameraRig::car)
        .field("viewpoints", &CarCameraRig::viewpoints)
        .field("freeDistance", &CarCameraRig::freeDistance)
        .field("freeHeight", &CarCameraRig::freeHeight)
        .field("lookHeight", &CarCameraRig::lookHeight)
        .field("sensitivity", &CarCameraRig::sensitivity)
        .field("horizontalAxis", &CarCameraRig::horizontalAxis)
        .field("mouseXAxis", &CarCameraRig::mouseXAxis)
        .field("viewpoint", &CarCameraRig::viewpoint)
        .field("freeYaw", &CarCameraRig::freeYaw)
        .op("switchToViewpoint", &CarCameraRig::switchToViewpoint)
        .op("switchToFreeView", &CarCameraRig::switchToFreeView);
}

void CarCameraRig::switchToViewpoint(int index) {
    if (index < 0 || index >= static_cast<int>(viewpoints.size()) || !viewpoints[index]) {
        host::logError("CarCameraRig on " + gameObject().name() + ": no viewpoint " + std::to_string(index));
        return;
    }
    viewpoint = index;
}

void CarCameraRig::switchToFreeView() {
    viewpoint = -1;
    freeYaw = 0;
}

void CarCameraRig::lateUpdate() {
    const host::Transform* c = car.get();
    if (!c) return;
    if (viewpoint >= 0) {
        if (viewpoint < static_cast<int>(viewpoints.size()))
            if (const host::Transform* v = viewpoints[viewpoint].get())
                transform().setPositionAndRotation(v->position(), v->rotation());
        return;
    }
    const host::Input& input = world().input();
    // Mouse movement counts as it comes, while the stick is a rate and needs the frame time: at
    // sensitivity 120, full stick for 0.02 seconds adds 2.4 degrees.
    freeYaw = host::repeat(freeYaw + input.getAxis(mouseXAxis) * sensitivity +
                               input.getAxis(horizontalAxis) * sensitivity * world().time().deltaTime(),
                           360);
    // Only the car's heading is followed, so the orbit does not tilt with its pitch or roll. A car
    // pointing almost straight up or down has no usable heading, and 0 stands in.
    const Vec3 flat = host::projectOnPlane(c->forward(), Vec3::up());
    const float heading =
        flat.sqrMagnitude() > 1e-4f ? host::signedAngle(Vec3::forward(), flat, Vec3::up()) : 0;
    const Vec3 at =
        c->position() + host::Quat::euler(0, heading + freeYaw, 0) * Vec3{0, freeHeight, -freeDistance};
    const Vec3 look = c->position() + Vec3::up() * lookHeight - at;
    // With no distance between the camera and the point it looks at there is no direction to face,
    // so the old rotation stays.
    if (look.sqrMagnitude() > 1e-8f)
        transform().setPositionAndRotation(at, host::Quat::lookRotation(look));
    else
        transform().setPosition(at);
}

TRIFORM_COMPONENT(CarCameraRig)
