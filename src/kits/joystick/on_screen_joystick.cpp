#include "kits/joystick/on_screen_joystick.h"

#include "host/world.h"

// Only a touched stick speaks for its axes, so other inputs (scripts, a
// second stick) are left alone while it rests.
void OnScreenJoystick::update() {
    const bool touched = stick.x != 0 || stick.y != 0;
    if (touched) {
        world().input().setAxis(horizontalAxis, host::clamp(stick.x, -1, 1));
        world().input().setAxis(verticalAxis, host::clamp(stick.y, -1, 1));
    } else if (wasTouched_) {
        clear();
    }
    wasTouched_ = touched;
}

void OnScreenJoystick::onDisable() {
    if (wasTouched_) clear();
    wasTouched_ = false;
}

void OnScreenJoystick::clear() {
    world().input().clearAxis(horizontalAxis);
    world().input().clearAxis(verticalAxis);
}

TRIFORM_COMPONENT(OnScreenJoystick)
