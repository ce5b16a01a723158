#pragma once
// The shooter kit's world recentring record, on the player object: whatever
// moves the world back around the origin writes the game time here, so the
// rig camera snaps to the player instead of easing across the jump.
#include "host/reflect.h"

class WorldRecenter : public host::Component {
public:
    float recenterTime = -16;

    void MarkRecentered();

    static void reflect(host::TypeBuilder<WorldRecenter>& t);
};
