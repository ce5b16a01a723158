/*
 * Reports a stick at rest whatever the input, and Do() leaves the animator untouched.
 */
#include "kits/joystick_locomotion.h"

#include "host/input.h"

void JoystickLocomotion::joystickToWorldspace(const host::Input&, const host::Transform&,
                                              const host::Transform&, float& speed, float& direction) {
    speed = 0;
    direction = 0;
}

void JoystickLocomotion::Do(float, float, float) {}
