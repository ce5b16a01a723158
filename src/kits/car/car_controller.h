#pragma once
// The off-road car kit's car controller: a four-wheeled car driven on the
// physics world (suspension rays, engine force, brake, steering) from the
// arrow keys in keyboard mode or the on-screen pedals and wheel in on-screen
// mode. Disabled, it neither reads input nor drives, and brakes to a stop.
//
// The car's object carries a Rigidbody and its chassis colliders; the wheels
// carry no colliders. Each wheel transform is placed by the designer at the
// top of its suspension travel; the wheel hangs up to `suspensionRest` below
// it. Forces are given per unit of the car's mass (accelerations), so the
// tuning holds whatever the mass. The physics itself runs in the CarChassis
// this controller adds beside itself, which keeps the car on its wheels while
// the controller is disabled.
#include "host/reflect.h"
#include "host/transform.h"

#include <array>
#include <string>

class CarController : public host::Component {
public:
    // Wheel transforms: front left, front right, rear left, rear right. The
    // wheels' meshes spin and steer with the car.
    std::array<host::Ref<host::Transform>, 4> wheels;
    float suspensionRest = 0.5f;
    // Per wheel, per unit of mass: spring per unit of compression, damper per
    // unit of compression speed.
    float suspensionStiffness = 40;
    float suspensionDamping = 4;
    float wheelRadius = 0.4f;
    // Accelerations the engine and the brakes give the whole car.
    float engineForce = 12;
    float brakeForce = 20;
    float maxSteerAngle = 30;
    float maxSpeed = 25;
    float maxReverseSpeed = 8;
    // How quickly the tyres take out sliding (per second) and the most grip
    // they have, as a share of the load on them.
    float sideGrip = 15;
    float tireFriction = 1.2f;
    // Slowing while coasting.
    float rollingResistance = 0.3f;
    // Full turns of the wheel per second.
    float steerSpeed = 4;
    // What the suspension rays stand on.
    int groundLayers = -1;
    // Where the car's weight acts, in its own frame. Set below the axles, the
    // weight swings a leaning car back onto its wheels; the body still turns
    // about its origin.
    host::Vec3 centerOfMass{0, 0, 0};
    // Per axle, per unit of mass and of the difference between its two
    // wheels' compression: lifts the lower side and presses the higher one.
    float antiRoll = 40;
    // A car left on its side or roof this long (seconds) is set back on its
    // wheels where it lies.
    float rightingDelay = 2;

    // On-screen controls: pedals and wheel, -1 to 1, set by the driving
    // canvas' buttons; the on-screen steering wheel and held steering buttons
    // feed `steerAxis`, which adds to `steerInput`.
    std::string steerAxis = "Steering";
    float throttleInput = 0;
    float steerInput = 0;
    bool brakeInput = false;

    // Forward speed in units per second (negative in reverse).
    float speed() const;
    // Speed in km/h for the dashboard.
    float speedKmh() const;

    void awake() override;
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

private:
    // Pedal and wheel from the keys or the on-screen controls.
    void readControls(float& throttle, float& steer, bool& brake) const;
};
