#pragma once
// Spins a wheel mesh: a fixed turn per physics step, in its own axes.
#include "host/reflect.h"

class rotateTyre : public host::Component {
public:
    // Euler angles in degrees per step.
    host::Vec3 v;

    void fixedUpdate() override;

    static void reflect(host::TypeBuilder<rotateTyre>& t);
};
