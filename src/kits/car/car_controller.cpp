/*
 * Turns the keys or the on-screen controls into throttle, steering and brake requests for the
 * CarChassis on the same object. awake() makes sure that chassis exists, and each fixedUpdate()
 * reads the controls afresh and passes them to drive(). The press, steer and release operations
 * only write the input fields, which take effect at the next physics step and only in on-screen
 * mode. Disabling the controller clears those fields and parks the chassis.
 */
#include "kits/car/car_controller.h"

#include "host/input.h"
#include "host/physics.h"
#include "host/world.h"
#include "kits/car/car_chassis.h"
#include "kits/vehicle/vehicle_game_control.h"

namespace {

// Below this forward speed a held reverse pedal reverses rather than brakes.
constexpr float kReverseBelow = 1;

} // namespace

// Each range belongs to the field named just before it, so a new field must not be slipped between
// the two.
void CarController::reflect(host::TypeBuilder<CarController>& t) {
    t.field("wheels", &CarController::wheels)
        .field("suspensionRest", &CarController::suspensionRest)
        .range(host::ranges::kLength)
        .field("suspensionStiffness", &CarController::suspensionStiffness)
        .range(host::ranges::kFactor)
        .field("suspensionDamping", &CarController::suspensionDamping)
        .range(host::ranges::kFactor)
        .field("wheelRadius", &CarController::wheelRadius)
        .range(host::ranges::kLength)
        .field("engineForce", &CarController::engineForce)
        .range(host::ranges::kFactor)
        .field("brakeForce", &CarController::brakeForce)
        .range(host::ranges::kFactor)
        .field("maxSteerAngle", &CarController::maxSteerAngle)
        .range(0, 90)
        .field("maxSpeed", &CarController::maxSpeed)
        .range(host::ranges::kFactor)
        .field("maxReverseSpeed", &CarController::maxReverseSpeed)
        .range(host::ranges::kFactor)
        .field("sideGrip", &CarController::sideGrip)
        .range(host::ranges::kFactor)
        .field("tireFriction", &CarController::tireFriction)
        .range(host::ranges::kFactor)
        .field("rollingResistance", &CarController::rollingResistance)
        .range(host::ranges::kFactor)
        .field("steerSpeed", &CarController::steerSpeed)
        .range(host::ranges::kFactor)
        .field("groundLayers", &CarController::groundLayers)
        .field("centerOfMass", &CarController::centerOfMass)
        .range(host::ranges::kOffset)
        .field("antiRoll", &CarController::antiRoll)
        .range(host::ranges::kFactor)
        .field("rightingDelay", &CarController::rightingDelay)
        .range(host::ranges::kLength)
        .field("steerAxis", &CarController::steerAxis)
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

// Projects the velocity on the car's nose, so sideways sliding counts for nothing: moving at 10
// units per second 60 degrees off the nose reads 5. Without a body it reads 0.
float CarController::speed() const {
    const host::Rigidbody* body = gameObject().getComponent<host::Rigidbody>();
    return body ? host::dot(body->velocity(), transform().forward()) : 0;
}

// Takes a unit as a metre: 10 units per second reads 36.
float CarController::speedKmh() const { return speed() * 3.6f; }

// A chassis already on the object is kept; a second one would apply its forces on top of the
// first.
void CarController::awake() {
    if (!gameObject().getComponent<CarChassis>()) gameObject().addComponent<CarChassis>();
}

void CarController::readControls(float& throttle, float& steer, bool& brake) const {
    const VehicleGameControl* control = VehicleGameControl::instance();
    float pedal;
    // With no VehicleGameControl in place, the keys drive the car.
    if (control && control->controlMode == VehicleGameControl::kOnScreen) {
        pedal = host::clamp(throttleInput, -1, 1);
        // The buttons and the axis add up before the clamp: 1 and 0.5 give 1, while 1 and -1
        // cancel out.
        steer = host::clamp(steerInput + world().input().getAxis(steerAxis), -1, 1);
        brake = brakeInput;
    } else {
        const host::Input& input = world().input();
        // Opposite keys held together cancel to 0, here and for steering.
        pedal = (input.getKey(host::Key::UpArrow) ? 1.0f : 0.0f) -
                (input.getKey(host::Key::DownArrow) ? 1.0f : 0.0f);
        steer = (input.getKey(host::Key::RightArrow) ? 1.0f : 0.0f) -
                (input.getKey(host::Key::LeftArrow) ? 1.0f : 0.0f);
        // No key brakes directly in this mode; the down arrow does so through the check below.
        brake = false;
    }
    // The reverse pedal brakes a car still rolling forward.
    throttle = pedal;
    // At 5 units per second a pedal of -1 becomes throttle 0 with the brake on; at 0.5 it passes
    // through and reverses the car. The brake is a plain flag, so even a slight reverse pedal
    // brakes in full.
    if (pedal < 0 && speed() > kReverseBelow) {
        throttle = 0;
        brake = true;
    }
}

void CarController::fixedUpdate() {
    auto* chassis = gameObject().getComponent<CarChassis>();
    if (!chassis) return;
    float throttle = 0, steer = 0;
    bool brake = false;
    readControls(throttle, steer, brake);
    chassis->drive(throttle, steer, brake);
}

void CarController::onDisable() {
    // The driving canvas goes with the controller, so no button release follows.
    throttleInput = 0;
    steerInput = 0;
    brakeInput = false;
    // The chassis holds the last request it was given, and no further drive() calls come while the
    // controller is disabled.
    if (auto* chassis = gameObject().getComponent<CarChassis>()) chassis->park();
}

TRIFORM_COMPONENT(CarController)
