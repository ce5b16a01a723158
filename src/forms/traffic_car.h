#pragma once
// A traffic car: shot, it leaves a wreck and reappears at a relocation point.
#include "host/reflect.h"

class TrafficCar : public host::Component {
public:
    host::Ref<host::GameObject> RelevantSet;
    host::Ref<host::GameObject> Car;
    host::Ref<host::GameObject> DeadBody;

    void Relocate();
    void NormalAgain();

    static void reflect(host::TypeBuilder<TrafficCar>& t) {
        t.field("RelevantSet", &TrafficCar::RelevantSet)
            .field("Car", &TrafficCar::Car)
            .field("DeadBody", &TrafficCar::DeadBody)
            .op("Relocate", &TrafficCar::Relocate)
            .op("NormalAgain", &TrafficCar::NormalAgain);
    }
};
