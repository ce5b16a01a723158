#pragma once
// An on-screen steering button held down rather than clicked: while a touch holds it,
// it sets its axis to `value` (a steering button: "Steering" at -1 or 1).
#include "host/reflect.h"
#include "kits/car/axis_feed.h"

#include <string>

class AxisButton : public host::Component {
public:
    std::string axis = "Steering";
    float value = 1;
    // Set by touches.
    bool held = false;

    void press() { held = true; }
    void release() { held = false; }
    void update() override;
    void onDisable() override;

    static void reflect(host::TypeBuilder<AxisButton>& t) {
        t.field("axis", &AxisButton::axis)
            .field("value", &AxisButton::value)
            .range(-1, 1)
            .field("held", &AxisButton::held)
            .op("press", &AxisButton::press)
            .op("release", &AxisButton::release);
    }

private:
    AxisFeed feed_;
};
