/*
 * Activates or deactivates the referenced panel; without a reference, both operations do nothing.
 */
#include "flow/menu/panel_switch.h"

#include "host/game_object.h"

void PanelSwitch::Open() {
    if (panel) panel->setActive(true);
}

void PanelSwitch::Close() {
    if (panel) panel->setActive(false);
}

TRIFORM_COMPONENT(PanelSwitch)
