/*
 * Moves the vehicle kit's shared game control between keyboard and on-screen modes, doing nothing
 * when there is none, and picks out the keys that call for the first.
 */
#include "control_scheme.h"

#include "engine/host_access.h"
#include "engine/world/world_impl.h"
#include "kits/vehicle/vehicle_driver.h"
#include "kits/vehicle/vehicle_game_control.h"

namespace window {

bool isKeyboardControl(host::Key key) {
    using host::Key;
    switch (key) {
    case Key::W:
    case Key::UpArrow:
    case Key::DownArrow:
    case Key::LeftArrow:
    case Key::RightArrow:
    case Key::Space:
    case Key::C:
    case Key::LeftShift:
    case Key::F:
        return true;
    default:
        return false;
    }
}

void useKeyboard(host::World&) {
    if (VehicleGameControl* control = VehicleGameControl::instance())
        control->controlMode = VehicleGameControl::kKeyboard;
}

void useScreen(host::World& world) {
    VehicleGameControl* control = VehicleGameControl::instance();
    // Leaving early when already on screen keeps a repeated call from overwriting the driving
    // flag.
    if (!control || control->controlMode == VehicleGameControl::kOnScreen) return;
    bool seated = false;
    // One active driver in any state but OnFoot is enough to count as seated.
    for (host::Component* c : engine::HostAccess::impl(world).ofType(host::typeInfo<VehicleDriver>()))
        if (c->isActiveAndEnabled() && static_cast<VehicleDriver*>(c)->state != VehicleDriver::OnFoot)
            seated = true;
    control->driving = seated;
    control->controlMode = VehicleGameControl::kOnScreen;
}

} // namespace window
