#include "flow/menu/control_change.h"

#include "host/world.h"

void ControlChange::start() { apply(); }

void ControlChange::setControl() {
    host::Settings& s = world().settings();
    // Wraps rather than saturates: past the int range every press still flips the lowest bit.
    s.setInt("c", static_cast<int>(static_cast<unsigned>(s.getInt("c")) + 1u));
    apply();
}

void ControlChange::apply() {
    const bool buttons = (static_cast<unsigned>(world().settings().getInt("c")) & 1u) != 0;
    if (Buttons) Buttons->setActive(buttons);
    if (Steering) Steering->setActive(!buttons);
}

TRIFORM_COMPONENT(ControlChange)
