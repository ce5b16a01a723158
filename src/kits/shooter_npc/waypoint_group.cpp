/*
 * Settles the waypoint list at awake, then answers range-checked lookups by index and by pointer
 * over it.
 */
#include "kits/shooter_npc/waypoint_group.h"

#include "host/game_object.h"

void WaypointGroup::awake() {
    // One listed entry is enough to keep the children out.
    if (!wayPoints.empty()) return;
    for (host::Transform* child : transform().children())
        wayPoints.emplace_back(child);
}

host::Transform* WaypointGroup::at(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return wayPoints[static_cast<size_t>(index)].get();
}

int WaypointGroup::indexOf(const host::Transform* waypoint) const {
    if (!waypoint) return -1;
    // A waypoint listed twice gives its first place.
    for (int i = 0; i < count(); ++i)
        if (wayPoints[static_cast<size_t>(i)].get() == waypoint) return i;
    return -1;
}

TRIFORM_COMPONENT(WaypointGroup)
