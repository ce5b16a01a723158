#pragma once
// An on-screen stick: its deflection feeds two named input axes each frame.
#include "host/math.h"
#include "host/reflect.h"

#include <string>

class OnScreenJoystick : public host::Component {
public:
    std::string horizontalAxis = "HorizontalJoystick";
    std::string verticalAxis = "VerticalJoystick";
    // Deflection from the centre, each axis -1 to 1; set by touches.
    host::Vec2 stick;

    void update() override;
    void onDisable() override;
    void release() { stick = {}; }

    static void reflect(host::TypeBuilder<OnScreenJoystick>& t) {
        t.field("horizontalAxis", &OnScreenJoystick::horizontalAxis)
            .field("verticalAxis", &OnScreenJoystick::verticalAxis)
            .field("stick", &OnScreenJoystick::stick)
            .op("release", &OnScreenJoystick::release);
    }

private:
    void clear();
    bool wasTouched_ = false;
};
