/*
 * Leaves a wreck where the car was, then moves the car to a drawn point, holding it as a child
 * there for 0.5 s.
 */
#include "forms/traffic_car.h"

#include "host/world.h"

void TrafficCar::Relocate() {
    host::World& w = world();
    if (DeadBody) w.instantiate(*DeadBody, transform().position(), host::Quat::identity()).setActive(true);
    if (!RelevantSet || RelevantSet->transform().childCount() == 0) return;
    // Every relocation point but the last can be drawn.
    const int k = w.random().range(0, RelevantSet->transform().childCount() - 1);
    transform().setParent(RelevantSet->transform().child(k), true);
    // A zero local position puts the car exactly on its new parent.
    transform().setLocalPosition(host::Vec3::zero());
    invoke("NormalAgain", 0.5f);
}

void TrafficCar::NormalAgain() { transform().setParent(nullptr, true); }

TRIFORM_COMPONENT(TrafficCar)
