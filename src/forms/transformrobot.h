#pragma once
// Plays the "emitcar" animation state when Space is pressed.
#include "host/reflect.h"

class transformrobot : public host::Component {
public:
    void update() override;
};
