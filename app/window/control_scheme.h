#pragma once
// The game reads either its keys or its on-screen controls, as the vehicle
// kit's control mode says; a phone has only the screen, a desk has both. So
// the mode follows the device the player used last: a key that walks, jumps
// or drives puts it into keyboard mode, a touch on the interface into
// on-screen mode. The form keys and Q work in either mode and change nothing.
#include "host/input.h"
#include "host/world.h"

namespace window {

// Keys the game reads only in keyboard mode.
bool isKeyboardControl(host::Key key);

// Into keyboard mode, when the scene has a game control.
void useKeyboard(host::World& world);
// Into on-screen mode. A driver already in a car stays in it: the on-screen
// driving flag takes over from key F.
void useScreen(host::World& world);

} // namespace window
