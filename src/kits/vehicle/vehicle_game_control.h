#pragma once
// The vehicle kit's game control: which controls the player uses, the
// one-shot jump flag its on-screen jump button sets, and the driving flag its
// on-screen get-in and get-out buttons set and clear. One shared instance.
#include "host/reflect.h"

class VehicleGameControl : public host::Component {
public:
    static constexpr int kKeyboard = 1;
    static constexpr int kOnScreen = 2;

    int controlMode = kKeyboard;
    bool jump = false;
    // In on-screen mode the driver gets into a car while this is set and out
    // once it is cleared.
    bool driving = false;

    // The live instance, or null when the scene has none.
    static VehicleGameControl* instance();

    void awake() override;
    void onDestroy() override;
    // Bound to the on-screen jump button.
    void pressJump() { jump = true; }
    void setControlMode(int mode) { controlMode = mode; }
    // Bound to the on-screen get-in and get-out buttons.
    void getIn() { driving = true; }
    void getOut() { driving = false; }

    static void reflect(host::TypeBuilder<VehicleGameControl>& t) {
        t.field("controlMode", &VehicleGameControl::controlMode)
            .field("jump", &VehicleGameControl::jump)
            .field("driving", &VehicleGameControl::driving)
            .op("pressJump", &VehicleGameControl::pressJump)
            .op("setControlMode", &VehicleGameControl::setControlMode)
            .op("getIn", &VehicleGameControl::getIn)
            .op("getOut", &VehicleGameControl::getOut);
    }

private:
    static host::Ref<VehicleGameControl> current_;
};
