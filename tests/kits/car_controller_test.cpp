// The car on the physics world: it stands on its wheels, drives, turns and
// stops under the arrow keys or the on-screen controls, and spins its wheels.
#include "car_fixture.h"

#include <cmath>

using host::Key;
using host::Vec3;
using kits_test::CarTest;

namespace {

// Degrees a wheel turned between two readings, taken forwards.
float turned(float before, float after) { return host::repeat(after - before, 360); }

} // namespace

TEST_F(CarTest, StandsOnItsFourWheelsAtRest) {
    build();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(chassis().grounded(i)) << "wheel " << i;
    // Springs of 40 per unit of mass hold the car 1/16 of a unit into their travel.
    const float hang = 0.3f + 0.5f - 9.81f / 160;
    EXPECT_NEAR(car().transform().position().y, hang + 0.4f, 0.02f);
    EXPECT_LT(body().velocity().magnitude(), 0.05f);
    EXPECT_NEAR(object("Car/FL").transform().position().y, 0.4f, 0.02f); // the wheel's centre, a radius up
}

TEST_F(CarTest, ArrowKeysAccelerateTurnAndStopItOnTheGround) {
    build();
    const float startSpin = chassis().spin(2);
    hold({Key::UpArrow}, 2);
    const float fast = controller().speed();
    EXPECT_GT(fast, 15);
    EXPECT_NEAR(controller().speedKmh(), fast * 3.6f, 1e-3f);
    EXPECT_GT(car().transform().position().z, 15);
    EXPECT_NEAR(car().transform().position().x, 0, 0.2f);
    EXPECT_NEAR(heading(), 0, 1);

    // The wheels roll with the ground: one step turns them by speed x step / radius.
    const float before = chassis().spin(2);
    step();
    EXPECT_NEAR(turned(before, chassis().spin(2)), controller().speed() * 0.02f / 0.4f * host::kRad2Deg, 2);
    EXPECT_NE(chassis().spin(2), startSpin);

    hold({Key::UpArrow, Key::RightArrow}, 1.5f);
    EXPECT_GT(heading(), 30); // clockwise from above: a right turn
    EXPECT_GT(car().transform().position().x, 3);

    // The reverse key brakes while the car still rolls forward; let go, it rolls to a stop.
    world().input().keyDown(Key::DownArrow);
    int braking = 0;
    for (; controller().speed() > 1 && braking < 200; ++braking)
        step();
    world().input().keyUp(Key::DownArrow);
    EXPECT_LT(braking, 150); // about two seconds from full speed
    step(200);
    EXPECT_LT(body().velocity().magnitude(), 0.05f);
    EXPECT_GT(car().transform().up().y, 0.95f); // still on its wheels
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(chassis().grounded(i));
}

TEST_F(CarTest, FrontWheelsSteerAndEveryWheelSpinsItsMesh) {
    build();
    const host::Quat restRR = object("Car/RR").transform().localRotation();
    world().input().keyDown(Key::RightArrow);
    world().input().keyDown(Key::UpArrow);
    step(25);
    EXPECT_NEAR(chassis().steerAngle(), 30, 1e-3f);
    const host::Transform& fl = object("Car/FL").transform();
    // The front wheel's axle points 30 degrees round from the car's.
    EXPECT_NEAR(host::angle(fl.localRotation() * Vec3::right(), Vec3::right()), 30, 0.5f);
    const host::Transform& rr = object("Car/RR").transform();
    EXPECT_NEAR(host::angle(rr.localRotation() * Vec3::up(), Vec3::up()),
                std::min(chassis().spin(3), 360 - chassis().spin(3)), 0.5f);
    // The mesh keeps its own turn about the axle's frame.
    EXPECT_NEAR(host::angle(rr.localRotation() * Vec3::right(), restRR * Vec3::right()), 0, 0.5f);
}

TEST_F(CarTest, ReverseBrakesFirstThenBacksAndKeepsToTheLimits) {
    build();
    hold({Key::UpArrow}, 5);
    EXPECT_LE(controller().speed(), controller().maxSpeed + 0.5f);
    EXPECT_GT(controller().speed(), controller().maxSpeed - 2);
    hold({Key::DownArrow}, 1);
    EXPECT_GT(controller().speed(), 0); // still braking, not yet backing
    hold({Key::DownArrow}, 6);
    EXPECT_LT(controller().speed(), -controller().maxReverseSpeed + 1);
    EXPECT_GE(controller().speed(), -controller().maxReverseSpeed - 0.5f);
}

TEST_F(CarTest, DisabledItIgnoresTheKeysBrakesToAStopAndStaysOnItsWheels) {
    build();
    hold({Key::UpArrow}, 1.5f);
    ASSERT_GT(controller().speed(), 10);
    controller().setEnabled(false);
    world().input().keyDown(Key::UpArrow);
    step(100);
    EXPECT_LT(body().velocity().magnitude(), 0.1f);
    const Vec3 stopped = car().transform().position();
    step(100);
    EXPECT_LT(host::distance(car().transform().position(), stopped), 0.05f);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(chassis().grounded(i));

    world().input().keyUp(Key::UpArrow);
    controller().setEnabled(true);
    hold({Key::UpArrow}, 1);
    EXPECT_GT(controller().speed(), 5);
}

TEST_F(CarTest, ParkedFromTheStartItStandsOnItsWheels) {
    load(R"({"name": "parked", "objects": [
        {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [40, 1, 40]}]},
        {"name": "Car", "position": [0, 1.2, 0], "components": [
            {"type": "Rigidbody", "mass": 1000}, {"type": "BoxCollider", "size": [2, 1, 4]},
            {"type": "CarController", "enabled": false, "wheels": ["Car/FL", "Car/FR", "Car/RL", "Car/RR"]}],
         "children": [{"name": "FL", "position": [-0.9, -0.3, 1.4]}, {"name": "FR", "position": [0.9, -0.3, 1.4]},
                      {"name": "RL", "position": [-0.9, -0.3, -1.4]}, {"name": "RR", "position": [0.9, -0.3, -1.4]}]}]})");
    world().input().keyDown(Key::UpArrow);
    step(150);
    EXPECT_NEAR(car().transform().position().y, 1.14f, 0.03f);
    EXPECT_LT(body().velocity().magnitude(), 0.05f);
    EXPECT_NEAR(car().transform().position().z, 0, 0.05f);
}

TEST_F(CarTest, OnScreenPedalsAndWheelDriveItAndTheKeysDoNot) {
    build(VehicleGameControl::kOnScreen);
    hold({Key::UpArrow}, 1);
    EXPECT_LT(std::abs(controller().speed()), 0.1f);

    controller().pressThrottle();
    controller().setSteer(-0.5f);
    step(100);
    EXPECT_GT(controller().speed(), 8);
    EXPECT_LT(heading(), -20); // a left turn
    EXPECT_NEAR(chassis().steerAngle(), -15, 1e-3f);

    controller().releasePedals();
    controller().releaseSteer();
    controller().pressBrake();
    step(150);
    EXPECT_LT(body().velocity().magnitude(), 0.1f);
}

TEST_F(CarTest, AMissingWheelIsReportedAndTheOthersStillCarryTheCar) {
    load(kits_test::carScene());
    controller().wheels[1] = nullptr;
    step(100);
    bool reported = false;
    for (const std::string& line : logTexts())
        reported = reported || line.find("wheel 1 is not set") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_TRUE(chassis().grounded(0));
    EXPECT_FALSE(chassis().grounded(1));
}

// Tuning past its range, set by code (scenes and scripts refuse it), makes
// forces no float holds: the wheels drop them and the car stays a number.
TEST_F(CarTest, TuningThatOverflowsTheForcesLeavesTheCarFinite) {
    struct Case {
        const char* what;
        float CarController::*field;
        float value;
        Key key;
    };
    const Case cases[] = {
        {"engine", &CarController::engineForce, 1e38f, Key::UpArrow},
        {"brake", &CarController::brakeForce, -1e38f, Key::DownArrow},
        {"spring", &CarController::suspensionStiffness, 1e38f, Key::UpArrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        build();
        if (c.key == Key::DownArrow) hold({Key::UpArrow}, 1); // rolling forward, so reverse brakes
        controller().*c.field = c.value;
        hold({c.key}, 2);
        const Vec3 at = car().transform().position();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        int errors = 0;
        for (const std::string& line : logTexts())
            errors += line ==
                      "CarController on Car: its tuning gives wheel forces that are not finite; those "
                      "wheels push nothing";
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(logTexts().size(), 1u);
    }
}
