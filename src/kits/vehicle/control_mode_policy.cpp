/*
 * Switches the game control's mode to match the input used last, and does nothing when there is no
 * control. A key changes the mode alone, while a screen press also sets the driving flag, which
 * VehicleDriver reads in on-screen mode as the wish to be in or out.
 */
#include "kits/vehicle/control_mode_policy.h"

#include "host/game_object.h"
#include "host/transform.h"
#include "kits/vehicle/vehicle_driver.h"
#include "kits/vehicle/vehicle_game_control.h"

namespace {

// Searches the object and everything below it for an enabled driver in any state but on foot, so
// one still getting in or out counts too. An inactive object rules out its whole branch.
bool seated(const host::GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    for (const auto& c : o.components())
        if (const auto* d = dynamic_cast<const VehicleDriver*>(c.get());
            d && d->isActiveAndEnabled() && d->state != VehicleDriver::OnFoot)
            return true;
    for (const host::Transform* child : o.transform().children())
        if (seated(child->gameObject())) return true;
    return false;
}

} // namespace

bool ControlModePolicy::switchesToKeyboard(host::Key key) {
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

void ControlModePolicy::keyUsed(host::Key key) {
    if (!switchesToKeyboard(key)) return;
    if (VehicleGameControl* control = VehicleGameControl::instance())
        control->controlMode = VehicleGameControl::kKeyboard;
}

void ControlModePolicy::screenUsed() {
    VehicleGameControl* control = VehicleGameControl::instance();
    if (!control || control->controlMode == VehicleGameControl::kOnScreen) return;
    bool anySeated = false;
    for (const host::GameObject* root : world_.roots())
        anySeated = anySeated || seated(*root);
    // With a false flag, a seated driver would get out at its next update.
    control->driving = anySeated;
    control->controlMode = VehicleGameControl::kOnScreen;
}
