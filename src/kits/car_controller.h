#pragma once
// The off-road car kit's car controller: a four-wheeled car driven on the
// physics world (suspension rays, engine force, brake, steering) from the
// arrow keys in keyboard mode or the on-screen pedals and wheel in on-screen
// mode. Disabled, it neither reads input nor drives, and brakes to a stop.
#include "host/reflect.h"
#include "host/transform.h"

#include <array>

class CarController : public host::Component {
public:
    // Wheel transforms: front left, front right, rear left, rear right. The
    // wheels' meshes spin and steer with the car.
    std::array<host::Ref<host::Transform>, 4> wheels;
    float suspensionRest = 0.5f;
    float suspensionStiffness = 40;
    float suspensionDamping = 4;
    float wheelRadius = 0.4f;
    float engineForce = 12;
    float brakeForce = 20;
    float maxSteerAngle = 30;
    float maxSpeed = 25;

    // On-screen controls: pedals and a steering wheel, -1 to 1, set by the
    // driving canvas' buttons and wheel.
    float throttleInput = 0;
    float steerInput = 0;
    bool brakeInput = false;

    // Forward speed in units per second (negative in reverse).
    float speed() const;
    // Speed in km/h for the dashboard.
    float speedKmh() const;

    void fixedUpdate() override;
    void onDisable() override;

    void pressThrottle() { throttleInput = 1; }
    void pressReverse() { throttleInput = -1; }
    void releasePedals() { throttleInput = 0; }
    void pressBrake() { brakeInput = true; }
    void releaseBrake() { brakeInput = false; }
    void steerLeft() { steerInput = -1; }
    void steerRight() { steerInput = 1; }
    void releaseSteer() { steerInput = 0; }
    // The on-screen steering wheel's turn, -1 to 1.
    void setSteer(float s) { steerInput = s; }

    static void reflect(host::TypeBuilder<CarController>& t);
};
