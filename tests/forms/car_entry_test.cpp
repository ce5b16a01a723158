/*
 * Runs one scene of a car, a player and two cameras through getting in and getting out, and checks
 * what is shown before and after each three-second wait. A call starts an operation by name,
 * step() moves time on, and the expect helpers compare the scene with one of three stages: on
 * foot, moving or driving. The checks fall 0.1 s before and after the wait ends, so they do not
 * hang on the exact frame.
 */
#include "forms/car_enterace.h"
#include "kits/car/car_camera_rig.h"
#include "kits/car/car_controller.h"
#include "support/world_fixture.h"

using testing_support::WorldTest;

namespace {

// Frames of 0.02 s: 3 s is 150 frames.
class CarEntryTest : public WorldTest {
protected:
    CarEntryTest() : WorldTest({.targetFrameRate = 50}) {}

    void SetUp() override {
        WorldTest::SetUp();
        // The scene starts in the on-foot stage: the controller is disabled, and the car camera
        // and the driving canvas are inactive. The door is a child of the car, hence the path
        // "Car/Door" in call().
        load(R"({"name": "t", "objects": [
            {"name": "Car", "components": [{"type": "CarController", "enabled": false}],
             "children": [{"name": "Driver View"}, {"name": "Bonnet View"},
                          {"name": "Door", "tag": "HandleTrigger", "components": [
                {"type": "BoxCollider", "isTrigger": true},
                {"type": "Car_Enterace", "cam": "CarCam", "car": "Car", "playercam": "PlayerCam",
                 "player": "Player", "playercanvas": "OnFoot", "cfcanvas": "Driving", "t": "Car"}]}]},
            {"name": "CarCam", "active": false, "components": [{"type": "CarCameraRig", "car": "Car",
                "viewpoints": ["Car/Driver View", "Car/Bonnet View"]}]},
            {"name": "PlayerCam"},
            {"name": "Player"},
            {"name": "OnFoot"},
            {"name": "Driving", "active": false}]})");
        step();
    }

    // Through the registry, as the vehicle kit's driver and the runner call it.
    void call(const std::string& operation) {
        Car_Enterace* entrance = object("Car/Door").getComponent<Car_Enterace>();
        host::findType("Car_Enterace")->operation(operation)->call(entrance, {});
    }
    bool active(const std::string& name) { return object(name).activeSelf(); }
    int viewpoint() { return object("CarCam").getComponent<CarCameraRig>()->viewpoint; }
    bool drivable() { return object("Car").getComponent<CarController>()->enabled(); }

    // Leaves the driving canvas out, so a test that needs it hidden must check that itself.
    void expectOnFoot(const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_TRUE(active("PlayerCam"));
        EXPECT_TRUE(active("OnFoot"));
        EXPECT_FALSE(active("CarCam"));
    }
    // The car camera on its first viewpoint, no canvas shown.
    void expectMoving(const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_FALSE(active("PlayerCam"));
        EXPECT_TRUE(active("CarCam"));
        EXPECT_EQ(viewpoint(), 0);
        EXPECT_FALSE(active("OnFoot"));
        EXPECT_FALSE(active("Driving"));
    }
    // Differs from the moving stage in two points: the viewpoint is -1 instead of 0, and the
    // driving canvas is shown.
    void expectDriving(const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_FALSE(active("PlayerCam"));
        EXPECT_TRUE(active("CarCam"));
        EXPECT_EQ(viewpoint(), -1) << "free view";
        EXPECT_FALSE(active("OnFoot"));
        EXPECT_TRUE(active("Driving"));
    }
};

} // namespace

TEST_F(CarEntryTest, GettingInMovesTheCameraForThreeSecondsThenShowsTheDrivingControls) {
    call("enterCar");
    EXPECT_TRUE(drivable());
    expectMoving("right after entering");
    step(145);
    expectMoving("2.9 s later");
    step(10);
    expectDriving("3.1 s later");
}

TEST_F(CarEntryTest, GettingOutStopsTheCarAtOnceAndReturnsTheWalkerAfterThreeSeconds) {
    call("enterCar");
    // 155 frames are 3.1 s, so the entry has ended before the car is left and the two waits do not
    // overlap.
    step(155);
    call("leaveCar");
    EXPECT_FALSE(drivable());
    // The entry left the viewpoint at -1; finding 0 here shows that leaving puts the camera back
    // on its first viewpoint.
    expectMoving("right after leaving");
    step(145);
    expectMoving("2.9 s later");
    step(10);
    expectOnFoot("3.1 s later");
    EXPECT_FALSE(active("Driving"));
    EXPECT_FALSE(drivable());
}

// Two waits overlap here. With the entry at 0 s and the exit at 1 s, the entry ends at 3 s and the
// exit at 4 s, so whatever both of them set is decided by the exit unless it acted on it earlier.
TEST_F(CarEntryTest, LeavingWithinThreeSecondsOfEnteringLetsTheEntryFinish) {
    call("enterCar");
    step(50);
    call("leaveCar");
    EXPECT_FALSE(drivable());
    expectMoving("right after leaving");
    // 50 + 105 frames are 3.1 s after entering but 2.1 s after leaving, so the entry alone has
    // ended.
    step(105);
    expectDriving("the entry's end, 3.1 s after entering");
    EXPECT_FALSE(drivable()) << "the entry does not enable the car again";
    step(50);
    EXPECT_TRUE(active("PlayerCam"));
    EXPECT_TRUE(active("OnFoot"));
    EXPECT_FALSE(active("CarCam"));
    EXPECT_TRUE(active("Driving")) << "the exit hid the driving canvas before the entry showed it";
}

// "Bare" has no references at all; "Half" has both cameras and the car, but no player or canvases,
// and its car carries no CarController.
TEST_F(WorldTest, ACarEntranceWithoutItsObjectsSkipsWhatIsMissing) {
    // This test uses the plain fixture, so it sets the 0.02 s frame itself.
    world().time().setTargetFrameRate(50);
    load(R"({"name": "t", "objects": [
        {"name": "Bare", "components": [{"type": "Car_Enterace"}]},
        {"name": "PlayerCam"},
        {"name": "CarCam", "active": false},
        {"name": "Car"},
        {"name": "Half", "components": [{"type": "Car_Enterace", "cam": "CarCam", "car": "Car", "playercam": "PlayerCam"}]}]})");
    for (const char* name : {"Bare", "Half"}) {
        Car_Enterace& entrance = *object(name).getComponent<Car_Enterace>();
        entrance.enterCar();
        step(50);
        entrance.leaveCar();
        // 4 s cover both waits, the later of which began just before, so the next entrance starts
        // with nothing pending.
        step(200);
    }
    EXPECT_TRUE(object("PlayerCam").activeSelf());
    EXPECT_FALSE(object("CarCam").activeSelf());
    for (const auto& e : log().entries())
        EXPECT_NE(e.level, host::LogLevel::Error) << e.text;
}
