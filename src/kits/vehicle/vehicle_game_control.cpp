/*
 * Tracks one shared control: the last to awake takes the place, and destroying an earlier one
 * leaves it.
 */
#include "kits/vehicle/vehicle_game_control.h"

host::Ref<VehicleGameControl> VehicleGameControl::current_;

VehicleGameControl* VehicleGameControl::instance() { return current_.get(); }

void VehicleGameControl::awake() { current_ = this; }

void VehicleGameControl::onDestroy() {
    if (current_.get() == this) current_ = nullptr;
}

TRIFORM_COMPONENT(VehicleGameControl)
