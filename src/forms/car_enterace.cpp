/*
 * Swaps control between a player on foot and a car: the public calls act at once, and a routine
 * changes the canvases around a 3 s wait. Getting in swaps the cameras before that wait, while
 * getting out swaps them after it. Each reference is tested before use, so an unset one skips just
 * its own step.
 */
#include "forms/car_enterace.h"

#include "kits/car/car_camera_rig.h"
#include "kits/car/car_controller.h"

void Car_Enterace::reflect(host::TypeBuilder<Car_Enterace>& t) {
    t.field("cam", &Car_Enterace::cam)
        .field("car", &Car_Enterace::car)
        .field("playercam", &Car_Enterace::playercam)
        .field("player", &Car_Enterace::player)
        .field("playercanvas", &Car_Enterace::playercanvas)
        .field("cfcanvas", &Car_Enterace::cfcanvas)
        .field("t", &Car_Enterace::t)
        .op("enterCar", &Car_Enterace::enterCar)
        .op("leaveCar", &Car_Enterace::leaveCar);
}

void Car_Enterace::enterCar() {
    if (playercam) playercam->setActive(false);
    if (cam) cam->setActive(true);
    enableCar(true);
    startRoutine(entry(), "entry");
}

// Driving stops without waiting for the routine, though the car camera stays on for its 3 s.
void Car_Enterace::leaveCar() {
    startRoutine(exit(), "exit");
    enableCar(false);
}

host::Routine Car_Enterace::entry() {
    showFirstViewpoint();
    if (playercanvas) playercanvas->setActive(false);
    co_await host::seconds(3);
    if (cfcanvas) cfcanvas->setActive(true);
    // Looked up again: the camera may have gone during the wait.
    if (cam)
        if (auto* rig = cam->getComponent<CarCameraRig>()) rig->switchToFreeView();
}

host::Routine Car_Enterace::exit() {
    showFirstViewpoint();
    if (cfcanvas) cfcanvas->setActive(false);
    co_await host::seconds(3);
    if (playercanvas) playercanvas->setActive(true);
    // The player camera comes on before the car camera goes off, so the swap leaves no gap between
    // them.
    if (playercam) playercam->setActive(true);
    if (cam) cam->setActive(false);
}

void Car_Enterace::showFirstViewpoint() {
    if (cam)
        if (auto* rig = cam->getComponent<CarCameraRig>()) rig->switchToViewpoint(0);
}

void Car_Enterace::enableCar(bool enabled) {
    if (car)
        if (auto* controller = car->getComponent<CarController>()) controller->setEnabled(enabled);
}

TRIFORM_COMPONENT(Car_Enterace)
