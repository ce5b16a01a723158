#pragma once
// The choice between the on-screen buttons and the steering wheel: one saved
// counter, odd for the buttons, even (the first run's 0 too) for the wheel.
#include "host/reflect.h"

class ControlChange : public host::Component {
public:
    host::Ref<host::GameObject> Steering;
    host::Ref<host::GameObject> Buttons;

    void start() override;
    // Bound to the control-scheme button: flips the scheme.
    void setControl();

    static void reflect(host::TypeBuilder<ControlChange>& t) {
        t.field("Steering", &ControlChange::Steering)
            .field("Buttons", &ControlChange::Buttons)
            .op("setControl", &ControlChange::setControl);
    }

private:
    void apply();
};
