#pragma once
// The game reads either its keys or its on-screen controls, as the game
// control's mode says; a phone has only the screen, a desk has both. So the
// mode follows the device the player used last: a key that walks, jumps or
// drives puts it into keyboard mode, a press on an on-screen button or stick
// into on-screen mode. The form keys and Q work in either mode and change
// nothing. Every front end feeds this the same way; it writes the mode of
// `VehicleGameControl::instance()`, when the scene has one.
#include "host/input.h"
#include "host/world.h"

class ControlModePolicy {
public:
    explicit ControlModePolicy(host::World& world) : world_(world) {}

    // Keys the game reads only in keyboard mode.
    static bool switchesToKeyboard(host::Key key);

    // A key pressed: keyboard mode when it is one of those.
    void keyUsed(host::Key key);
    // An on-screen button or stick pressed. A driver already in a car stays
    // in it: the on-screen driving flag takes over from key F.
    void screenUsed();

private:
    host::World& world_;
};
