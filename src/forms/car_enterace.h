#pragma once
// On a car's door trigger: getting in and out swaps the on-foot camera and
// canvas for the car's, with a 3 s move on the car camera's first viewpoint,
// and switches the car's driving on or off.
#include "host/reflect.h"
#include "host/routine.h"

class Car_Enterace : public host::Component {
public:
    host::Ref<host::GameObject> cam;
    host::Ref<host::GameObject> car;
    host::Ref<host::GameObject> playercam;
    host::Ref<host::GameObject> player;
    host::Ref<host::GameObject> playercanvas;
    host::Ref<host::GameObject> cfcanvas;
    host::Ref<host::Transform> t;

    // Called by the vehicle kit's on-foot driver.
    void enterCar();
    void leaveCar();

    static void reflect(host::TypeBuilder<Car_Enterace>& t);

private:
    // Entry and exit run independently: leaving early does not cancel the entry.
    host::Routine entry();
    host::Routine exit();
    void showFirstViewpoint();
    void enableCar(bool enabled);
};
