#pragma once
// The shooter kit's waypoint group: the ordered waypoints of a patrol. The
// designer lists them; a group listing none takes its children in order.
#include "host/reflect.h"
#include "host/transform.h"

#include <vector>

class WaypointGroup : public host::Component {
public:
    std::vector<host::Ref<host::Transform>> wayPoints;

    void awake() override;

    int count() const { return static_cast<int>(wayPoints.size()); }
    // The waypoint at `index` (from 0), or null when there is none there.
    host::Transform* at(int index) const;
    // The place of `waypoint` in the list, or -1.
    int indexOf(const host::Transform* waypoint) const;

    static void reflect(host::TypeBuilder<WaypointGroup>& t) {
        t.field("wayPoints", &WaypointGroup::wayPoints);
    }
};
