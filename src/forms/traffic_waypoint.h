#pragma once
// A waypoint of a traffic loop: sends an entering traffic car to the next one.
#include "host/reflect.h"

class TrafficWaypoint : public host::Component {
public:
    host::Ref<host::GameObject> MyParent;
    bool Last = false;

    void onTriggerEnter(host::Collider& other) override;

    static void reflect(host::TypeBuilder<TrafficWaypoint>& t) {
        t.field("MyParent", &TrafficWaypoint::MyParent).field("Last", &TrafficWaypoint::Last);
    }
};
