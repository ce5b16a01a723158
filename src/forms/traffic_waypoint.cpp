/*
 * Keeps traffic cars circling by giving each one that enters a new navigation target.
 */
#include "forms/traffic_waypoint.h"

#include "host/navigation.h"
#include "host/physics.h"

void TrafficWaypoint::onTriggerEnter(host::Collider& other) {
    host::GameObject& car = other.gameObject();
    if (!car.compareTag("TrafficCar") || !MyParent) return;
    auto* agent = car.getComponent<host::NavMeshAgent>();
    const host::Transform& loop = MyParent->transform();
    // Sibling order is the route: index 2 leads to child 3, and the waypoint marked Last leads
    // back to child 0.
    host::Transform* next = loop.child(Last ? 0 : transform().siblingIndex() + 1);
    if (agent && next) agent->setDestination(next->position());
}

TRIFORM_COMPONENT(TrafficWaypoint)
