/*
 * Stamps the current game time into recenterTime when MarkRecentered is called, directly or as an
 * operation by name.
 */
#include "kits/shooter_rig/world_recenter.h"

#include "host/world.h"

void WorldRecenter::reflect(host::TypeBuilder<WorldRecenter>& t) {
    t.field("recenterTime", &WorldRecenter::recenterTime)
        .op("MarkRecentered", &WorldRecenter::MarkRecentered);
}

void WorldRecenter::MarkRecentered() { recenterTime = static_cast<float>(world().time().time()); }

TRIFORM_COMPONENT(WorldRecenter)
