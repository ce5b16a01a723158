#pragma once
// The joystick locomotion kit: turns the on-screen stick into a speed and a
// turn direction relative to a camera, and drives an animation controller's
// "Speed" and "Direction" parameters from them.
#include "host/animation.h"
#include "host/input.h"
#include "host/transform.h"

class JoystickLocomotion {
public:
    explicit JoystickLocomotion(host::Animator& animator) : animator_(&animator) {}

    // Seconds for the parameters to go about 63% of the way to a new value.
    float speedDampTime = 0.1f;
    float directionDampTime = 0.25f;

    // Reads "HorizontalJoystick" and "VerticalJoystick": `speed` is the stick's
    // deflection (0 to 1), `direction` the signed turn from the root's forward
    // to the stick's direction seen from the camera, -1 (half a turn left) to 1.
    static void joystickToWorldspace(const host::Input& input, const host::Transform& root,
                                     const host::Transform& camera, float& speed, float& direction);
    // Damped writes of the animation parameters; nothing once the controller is gone.
    void Do(float speed, float direction, float deltaTime);

private:
    host::Ref<host::Animator> animator_;
};
