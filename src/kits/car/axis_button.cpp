/*
 * Sets the axis on every update while held; disabling lets go and clears it at once, without
 * waiting for an update.
 */
#include "kits/car/axis_button.h"

#include "host/world.h"

void AxisButton::update() { feed_.say(world().input(), axis, held ? value : 0); }

void AxisButton::onDisable() {
    held = false;
    feed_.silence(world().input(), axis);
}

TRIFORM_COMPONENT(AxisButton)
