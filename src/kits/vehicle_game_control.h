#pragma once
// The vehicle kit's game control: which controls the player uses and the
// one-shot jump flag its on-screen jump button sets. One shared instance.
#include "host/reflect.h"

class VehicleGameControl : public host::Component {
public:
    static constexpr int kKeyboard = 1;
    static constexpr int kOnScreen = 2;

    int controlMode = kKeyboard;
    bool jump = false;

    // The live instance, or null when the scene has none.
    static VehicleGameControl* instance();

    void awake() override;
    void onDestroy() override;
    // Bound to the on-screen jump button.
    void pressJump() { jump = true; }
    void setControlMode(int mode) { controlMode = mode; }

    static void reflect(host::TypeBuilder<VehicleGameControl>& t) {
        t.field("controlMode", &VehicleGameControl::controlMode)
            .field("jump", &VehicleGameControl::jump)
            .op("pressJump", &VehicleGameControl::pressJump)
            .op("setControlMode", &VehicleGameControl::setControlMode);
    }

private:
    static host::Ref<VehicleGameControl> current_;
};
