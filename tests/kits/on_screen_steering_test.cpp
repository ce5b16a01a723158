// The on-screen steering: the wheel turns under a drag up to its lock,
// springs back when let go and steers the car in proportion; held steering
// buttons steer while held.
#include "car_fixture.h"
#include "kits/car/axis_button.h"
#include "kits/car/steering_wheel.h"

#include <cmath>

using host::Vec2;
using kits_test::CarTest;

namespace {

class SteeringTest : public CarTest {
protected:
    void build() {
        CarTest::build(VehicleGameControl::kOnScreen, R"(,
            {"name": "Wheel", "components": [{"type": "SteeringWheel"}]},
            {"name": "Left", "components": [{"type": "AxisButton", "value": -1}]},
            {"name": "Right", "components": [{"type": "AxisButton", "value": 1}]})");
    }
    SteeringWheel& wheel() { return *object("Wheel").getComponent<SteeringWheel>(); }
    AxisButton& button(const char* name) { return *object(name).getComponent<AxisButton>(); }
    // Drags round from the top of the wheel, clockwise by `degrees`, in steps.
    void turnWheel(float degrees) {
        wheel().grab({0, 100});
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            const float a = (90 - degrees * static_cast<float>(i) / steps) * host::kDeg2Rad;
            wheel().drag(Vec2(std::cos(a), std::sin(a)) * 100);
        }
    }
};

} // namespace

TEST_F(SteeringTest, AWheelDragSteersInProportionUpToTheLockAndSpringsBack) {
    build();
    turnWheel(45); // half the lock of 90
    step(25);
    EXPECT_NEAR(wheel().turn, 45, 0.5f);
    EXPECT_NEAR(chassis().steerAngle(), controller().maxSteerAngle / 2, 0.5f);

    turnWheel(-300); // back past straight, well past the left lock
    step(25);
    EXPECT_NEAR(wheel().turn, -90, 1e-3f);
    EXPECT_NEAR(chassis().steerAngle(), -controller().maxSteerAngle, 0.5f);

    wheel().release();
    step(25); // 90 degrees back at 360 a second
    EXPECT_NEAR(wheel().turn, 0, 1e-3f);
    step(25);
    EXPECT_NEAR(chassis().steerAngle(), 0, 0.5f);

    // A held wheel stays turned; a disabled one lets go of the axis.
    turnWheel(90);
    step(50);
    EXPECT_NEAR(wheel().turn, 90, 1e-3f);
    wheel().setEnabled(false);
    step(25);
    EXPECT_NEAR(chassis().steerAngle(), 0, 0.5f);
}

TEST_F(SteeringTest, HeldButtonsSteerTheCarWhileHeld) {
    build();
    controller().pressThrottle();
    button("Right").press();
    step(75);
    EXPECT_NEAR(chassis().steerAngle(), controller().maxSteerAngle, 1e-3f);
    EXPECT_GT(heading(), 15); // turning right
    button("Right").release();
    step(25);
    EXPECT_NEAR(chassis().steerAngle(), 0, 1e-3f);

    const float before = heading();
    button("Left").press();
    step(50);
    EXPECT_NEAR(chassis().steerAngle(), -controller().maxSteerAngle, 1e-3f);
    EXPECT_LT(heading(), before - 10);
    button("Left").setEnabled(false); // its canvas hidden mid-press
    step(25);
    EXPECT_NEAR(chassis().steerAngle(), 0, 1e-3f);
}
