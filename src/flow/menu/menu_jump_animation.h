#pragma once
// The menu robot's jump and its way back to its place.
#include "host/reflect.h"

class MenuJumpANimation : public host::Component {
public:
    host::Ref<host::GameObject> Robot;

    void Jump();
    void Resetposition();

    static void reflect(host::TypeBuilder<MenuJumpANimation>& t) {
        t.field("Robot", &MenuJumpANimation::Robot)
            .op("Jump", &MenuJumpANimation::Jump)
            .op("Resetposition", &MenuJumpANimation::Resetposition);
    }
};
