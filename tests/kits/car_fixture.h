#pragma once
// A 2 x 1 x 4 car of mass 1000 on a wide floor, one physics step per frame,
// with the game control in the mode a test asks for.
#include "host/physics.h"
#include "kits/car/car_chassis.h"
#include "kits/car/car_controller.h"
#include "kits/vehicle/vehicle_game_control.h"
#include "support/world_fixture.h"

#include <string>

namespace kits_test {

inline std::string carScene(int controlMode = VehicleGameControl::kKeyboard, const std::string& extra = "") {
    return R"({"name": "drive", "objects": [
        {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [400, 1, 400]}]},
        {"name": "Control", "components": [{"type": "VehicleGameControl", "controlMode": )" +
           std::to_string(controlMode) + R"(}]},
        {"name": "Car", "position": [0, 1.2, 0], "components": [
            {"type": "Rigidbody", "mass": 1000},
            {"type": "BoxCollider", "size": [2, 1, 4]},
            {"type": "CarController", "wheels": ["Car/FL", "Car/FR", "Car/RL", "Car/RR"]}],
         "children": [
            {"name": "FL", "position": [-0.9, -0.3, 1.4]},
            {"name": "FR", "position": [0.9, -0.3, 1.4]},
            {"name": "RL", "position": [-0.9, -0.3, -1.4]},
            {"name": "RR", "position": [0.9, -0.3, -1.4], "rotation": [0, 180, 0]},
            {"name": "Driver View", "position": [0, 0.8, 0.2]},
            {"name": "Bonnet View", "position": [0, 0.9, 2], "rotation": [10, 0, 0]}]})" +
           extra + "]}";
}

class CarTest : public testing_support::WorldTest {
protected:
    explicit CarTest(testing_support::ContextOptions options = {.targetFrameRate = 50})
        : WorldTest(std::move(options)) {}

    void build(int controlMode = VehicleGameControl::kKeyboard, const std::string& extra = "") {
        load(carScene(controlMode, extra));
        step(100); // settle on the wheels
    }
    // Holds the keys for `seconds` of 50 frames each, then lets them go.
    void hold(std::initializer_list<host::Key> keys, float seconds) {
        for (host::Key k : keys)
            world().input().keyDown(k);
        step(static_cast<int>(seconds * 50));
        for (host::Key k : keys)
            world().input().keyUp(k);
    }

    host::GameObject& car() { return object("Car"); }
    CarController& controller() { return *car().getComponent<CarController>(); }
    CarChassis& chassis() { return *car().getComponent<CarChassis>(); }
    host::Rigidbody& body() { return *car().getComponent<host::Rigidbody>(); }
    // Heading about the vertical, degrees clockwise from +Z seen from above.
    float heading() {
        return host::signedAngle(host::Vec3::forward(),
                                 host::projectOnPlane(car().transform().forward(), host::Vec3::up()),
                                 host::Vec3::up());
    }
};

} // namespace kits_test
