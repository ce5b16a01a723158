/*
 * Records in hid_ just the objects it switched off itself, so closing the panel does not reveal
 * controls that were already hidden.
 */
#include "flow/menu/panel_hides.h"

void PanelHides::onEnable() {
    for (const host::Ref<host::GameObject>& o : hidden)
        if (o && o->activeSelf()) {
            o->setActive(false);
            hid_.push_back(o);
        }
}

void PanelHides::onDisable() {
    for (const host::Ref<host::GameObject>& o : hid_)
        if (o) o->setActive(true);
    // Emptied so that the next closing does not show objects recorded for an earlier opening.
    hid_.clear();
}

TRIFORM_COMPONENT(PanelHides)
