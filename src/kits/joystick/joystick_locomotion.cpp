/*
 * Measures the stick against the camera's view and the root's heading, both flattened to the
 * ground, then eases the results into the animator.
 */
#include "kits/joystick/joystick_locomotion.h"

#include "host/input.h"

namespace {

// A vertical vector flattens to zero, which the callers test for.
host::Vec3 flat(host::Vec3 v) { return host::Vec3(v.x, 0, v.z).normalized(); }

} // namespace

void JoystickLocomotion::joystickToWorldspace(const host::Input& input, const host::Transform& root,
                                              const host::Transform& camera, float& speed, float& direction) {
    const host::Vec3 stick(input.getAxis("HorizontalJoystick"), 0, input.getAxis("VerticalJoystick"));
    speed = host::clamp01(stick.magnitude());
    direction = 0;
    const host::Vec3 facing = flat(root.forward());
    // With no deflection or no level heading there is no angle to measure, so direction stays 0.
    if (speed <= 0 || facing == host::Vec3::zero()) return;
    // A camera looking straight down has its screen's up along its own up axis.
    host::Vec3 view = flat(camera.forward());
    if (view == host::Vec3::zero()) view = flat(camera.up());
    const host::Vec3 move = host::Quat::lookRotation(view, host::Vec3::up()) * stick;
    // A move 90 degrees to the right gives 0.5.
    direction = host::signedAngle(facing, move, host::Vec3::up()) / 180;
}

void JoystickLocomotion::Do(float speed, float direction, float deltaTime) {
    if (!animator_) return;
    animator_->setFloat("Speed", speed, speedDampTime, deltaTime);
    animator_->setFloat("Direction", direction, directionDampTime, deltaTime);
}
