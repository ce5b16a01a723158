#pragma once
// The physics half of a CarController's car, added beside it: every physics
// step it casts a suspension ray under each wheel, pushes the body up with a
// spring and damper, drives, brakes and grips at the tyres, and sets the
// wheel meshes' place, steering and spin. It keeps the car upright: its
// weight acts at the controller's centre of mass, an anti-roll bar couples
// each axle's wheels, and a car left on its side or roof is set back on its
// wheels. It runs whether or not the controller is enabled, so a parked car
// stands on its wheels and brakes.
#include "host/physics.h"
#include "host/reflect.h"
#include "host/transform.h"

#include <array>

class CarController;

class CarChassis : public host::Component {
public:
    static constexpr int kWheels = 4;

    // What the controller asks for this step: pedal -1 to 1, wheel -1 to 1.
    void drive(float throttle, float steer, bool brake);
    // Pedals off, wheel straight, brakes on.
    void park() { drive(0, 0, true); }

    bool grounded(int wheel) const { return wheels_[wheel].grounded; }
    // Degrees the wheel has turned about its axle, in [0, 360).
    float spin(int wheel) const { return wheels_[wheel].spin; }
    // Current steering angle of the front wheels, in degrees.
    float steerAngle() const { return steerAngle_; }

    void fixedUpdate() override;

private:
    struct Wheel {
        host::Vec3 anchor;       // top of the suspension, in the car's space
        host::Quat restRotation; // the mesh's rotation relative to the car
        float length = 0;        // current suspension length
        float spin = 0;          // degrees
        float spinRate = 0;      // degrees per second
        bool grounded = false;
        host::Vec3 contact; // where it touches the ground, while grounded
    };

    void capture(const CarController& car);
    void stepWheel(const CarController& car, host::Rigidbody& body, int index, float dt);
    void placeWheel(const CarController& car, int index);
    void antiRoll(const CarController& car, host::Rigidbody& body, int left, int right);
    void weigh(const CarController& car, host::Rigidbody& body);
    void watchTilt(const CarController& car, host::Rigidbody& body, float dt);
    void setUpright(const CarController& car, host::Rigidbody& body);
    // Tuning that code set past its range can overflow a wheel's forces.
    bool forcesFinite(float load, float push, float grip);

    std::array<Wheel, kWheels> wheels_{};
    bool captured_ = false;
    bool reported_ = false;
    bool reportedForces_ = false;
    float throttle_ = 0;
    float steerTarget_ = 0;
    float steer_ = 0;
    float steerAngle_ = 0;
    bool brake_ = true;
    // Game seconds the car has lain on its side or roof.
    float tipped_ = 0;
};
