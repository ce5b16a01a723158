/*
 * Publishes the car's tuning values, its on-screen inputs and the operations that set them under
 * string names. Each press, release or steer operation only stores a value, which stays until
 * something else replaces it.
 */
#include "kits/car_controller.h"

void CarController::reflect(host::TypeBuilder<CarController>& t) {
    // The strings are the names by which fields and operations are looked up, so renaming a member
    // here should leave its string alone unless the data that uses it changes too.
    t.field("suspensionRest", &CarController::suspensionRest)
        .field("suspensionStiffness", &CarController::suspensionStiffness)
        .field("suspensionDamping", &CarController::suspensionDamping)
        .field("wheelRadius", &CarController::wheelRadius)
        .field("engineForce", &CarController::engineForce)
        .field("brakeForce", &CarController::brakeForce)
        .field("maxSteerAngle", &CarController::maxSteerAngle)
        .field("maxSpeed", &CarController::maxSpeed)
        .field("throttleInput", &CarController::throttleInput)
        .field("steerInput", &CarController::steerInput)
        .field("brakeInput", &CarController::brakeInput)
        .op("pressThrottle", &CarController::pressThrottle)
        .op("pressReverse", &CarController::pressReverse)
        .op("releasePedals", &CarController::releasePedals)
        .op("pressBrake", &CarController::pressBrake)
        .op("releaseBrake", &CarController::releaseBrake)
        .op("steerLeft", &CarController::steerLeft)
        .op("steerRight", &CarController::steerRight)
        .op("releaseSteer", &CarController::releaseSteer)
        .op("setSteer", &CarController::setSteer);
}

float CarController::speed() const { return 0; }
// The factor takes one unit as a metre: 10 units a second read as 36 km/h.
float CarController::speedKmh() const { return speed() * 3.6f; }
void CarController::fixedUpdate() {}
void CarController::onDisable() {}

TRIFORM_COMPONENT(CarController)
