// The on-foot driver: the get-in button at a car's door, the calls into the
// car's entrance by name, the seat, the guide ball and pointer arrow, and
// getting out beside the door, under the keyboard and the on-screen flag.
#include "host/physics.h"
#include "kits/vehicle/vehicle_driver.h"
#include "kits/vehicle/vehicle_game_control.h"
#include "support/world_fixture.h"

#include <string>
#include <vector>

using host::Key;
using host::Vec3;

namespace {

// Tells which of the car entrance's calls ran, by what each does at once:
// getting in switches the on-foot camera off, getting out the driving canvas.
// Notes how the guide objects stood at that moment.
class CallSpy : public host::Component {
public:
    static inline std::vector<std::string> calls;
    std::string call;
    void onDisable() override {
        const auto active = [this](const char* name) {
            const host::GameObject* o = world().findPath(name);
            return o && o->activeSelf() ? "1" : "0";
        };
        calls.push_back(call + " ball " + active("Ball") + " arrow " + active("Arrow"));
    }
    static void reflect(host::TypeBuilder<CallSpy>& t) { t.field("call", &CallSpy::call); }
};

} // namespace

TRIFORM_COMPONENT(CallSpy)

namespace {

class DriverTest : public testing_support::WorldTest {
protected:
    DriverTest() : WorldTest({.targetFrameRate = 50, .resets = {[] { CallSpy::calls.clear(); }}}) {}

    void build(int mode, bool entrance = true) {
        load(R"({"name": "door", "objects": [
            {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [100, 1, 100]}]},
            {"name": "Control", "components": [{"type": "VehicleGameControl", "controlMode": )" +
             std::to_string(mode) + R"(}]},
            {"name": "Canvas", "children": [{"name": "GetIn"}, {"name": "OnFoot"},
                {"name": "Driving", "components": [{"type": "CallSpy", "call": "leaveCar"}]}]},
            {"name": "PlayerCam", "components": [{"type": "CallSpy", "call": "enterCar"}]},
            {"name": "Ball", "active": false},
            {"name": "Arrow"},
            {"name": "Car", "position": [0, 0, 10], "rotation": [0, 90, 0], "children": [
                {"name": "Door", "tag": "HandleTrigger", "position": [2, 1, 0], "components": [
                    {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true})" +
             (entrance
                  ? R"(, {"type": "Car_Enterace", "playercam": "PlayerCam", "playercanvas": "Canvas/OnFoot",
                                     "cfcanvas": "Canvas/Driving"})"
                  : "") +
             R"(]},
                {"name": "Seat", "position": [-0.4, 0.6, 0.2]},
                {"name": "Exit", "position": [2, 0.05, 0]}]},
            {"name": "Robot", "tag": "Player", "position": [-10, 0, 0], "components": [
                {"type": "Rigidbody", "constraints": 112},
                {"type": "CapsuleCollider", "center": [0, 1, 0], "height": 2},
                {"type": "VehicleDriver", "getInButton": "Canvas/GetIn", "guideBall": "Ball", "pointerArrow": "Arrow",
                 "walker": "Robot/Body"}],
             "children": [{"name": "Body"}]}]})");
        robot_ = &object("Robot");
        step(5);
    }

    // Found once: seated, it is no longer at the root.
    host::GameObject& robot() { return *robot_; }
    VehicleDriver& driver() { return *robot().getComponent<VehicleDriver>(); }
    bool active(const std::string& path) { return object(path).activeSelf(); }
    void walkTo(Vec3 p) {
        robot().transform().setPosition(p);
        step(3);
    }
    // The door is 2 units to the car's right: the car faces +X, so at z 8.
    void walkToDoor() { walkTo({0, 0, 8}); }

    host::GameObject* robot_ = nullptr;
};

TEST_F(DriverTest, KeyboardGetInSeatsThePlayerAndGetOutPutsItBesideTheDoor) {
    build(VehicleGameControl::kKeyboard);
    EXPECT_FALSE(active("Canvas/GetIn")); // away from any door
    world().input().keyDown(Key::F);
    step(2);
    EXPECT_TRUE(CallSpy::calls.empty());
    world().input().keyUp(Key::F);

    walkToDoor();
    EXPECT_TRUE(active("Canvas/GetIn"));
    EXPECT_EQ(driver().door(), object("Car/Door").getComponent<host::BoxCollider>());

    world().input().keyDown(Key::F);
    step();
    EXPECT_EQ(CallSpy::calls, std::vector<std::string>{"enterCar ball 0 arrow 1"});
    EXPECT_FALSE(active("Canvas/GetIn"));
    EXPECT_EQ(driver().state, VehicleDriver::Entering);
    EXPECT_EQ(robot().transform().parent(), &object("Car/Seat").transform());
    EXPECT_TRUE(robot().getComponent<host::Rigidbody>()->isKinematic);
    EXPECT_FALSE(robot().getComponent<host::CapsuleCollider>()->enabled());

    step(25); // half way to the seat
    EXPECT_EQ(driver().state, VehicleDriver::Entering);
    EXPECT_FALSE(active("Ball"));
    EXPECT_TRUE(active("Arrow"));
    EXPECT_GT(host::distance(robot().transform().position(), object("Car/Seat").transform().position()),
              0.1f);

    step(30);
    EXPECT_EQ(driver().state, VehicleDriver::Seated);
    EXPECT_TRUE(active("Ball"));
    EXPECT_FALSE(active("Arrow"));
    EXPECT_FALSE(robot().transform().find("Body")->gameObject().activeSelf());
    EXPECT_LT(host::distance(robot().transform().position(), object("Car/Seat").transform().position()),
              1e-4f);

    // Holding F on does not throw the player straight out again.
    step(20);
    EXPECT_EQ(CallSpy::calls.size(), 1u);
    world().input().keyUp(Key::F);
    step(2);
    world().input().keyDown(Key::F);
    step();
    EXPECT_EQ(CallSpy::calls.back(), "leaveCar ball 0 arrow 1");
    EXPECT_EQ(driver().state, VehicleDriver::Leaving);
    EXPECT_EQ(robot().transform().parent(), nullptr);
    EXPECT_TRUE(robot().transform().find("Body")->gameObject().activeSelf());

    step(30);
    EXPECT_EQ(driver().state, VehicleDriver::OnFoot);
    const Vec3 exit = object("Car/Exit").transform().position();
    EXPECT_NEAR(robot().transform().position().x, exit.x, 0.05f);
    EXPECT_NEAR(robot().transform().position().z, exit.z, 0.05f);
    EXPECT_FALSE(robot().getComponent<host::Rigidbody>()->isKinematic);
    EXPECT_TRUE(robot().getComponent<host::CapsuleCollider>()->enabled());
    EXPECT_GT(robot().transform().up().y, 0.99f);
    // Back at the door with F still held: the button, but no new entry.
    step(5);
    EXPECT_TRUE(active("Canvas/GetIn"));
    EXPECT_EQ(CallSpy::calls.size(), 2u);

    world().input().keyUp(Key::F);
    walkTo({-10, 0, 0});
    EXPECT_FALSE(active("Canvas/GetIn"));
    EXPECT_EQ(driver().door(), nullptr);
}

TEST_F(DriverTest, OnScreenTheDrivingFlagGetsInAndOut) {
    build(VehicleGameControl::kOnScreen);
    walkToDoor();
    world().input().keyDown(Key::F); // the keyboard's key does nothing here
    step(3);
    EXPECT_TRUE(CallSpy::calls.empty());

    VehicleGameControl& control = *object("Control").getComponent<VehicleGameControl>();
    control.getIn();
    step(60);
    EXPECT_EQ(driver().state, VehicleDriver::Seated);
    EXPECT_TRUE(active("Ball"));
    control.getOut();
    step();
    EXPECT_EQ(CallSpy::calls,
              (std::vector<std::string>{"enterCar ball 0 arrow 1", "leaveCar ball 0 arrow 1"}));
    step(30);
    EXPECT_EQ(driver().state, VehicleDriver::OnFoot);
    EXPECT_FALSE(active("Ball"));
    EXPECT_TRUE(active("Arrow"));
}

TEST_F(DriverTest, ADoorWithoutACarEntranceIsReportedOnceAndNothingMoves) {
    build(VehicleGameControl::kKeyboard, false);
    walkToDoor();
    world().input().keyDown(Key::F);
    step(20);
    EXPECT_EQ(driver().state, VehicleDriver::OnFoot);
    EXPECT_EQ(robot().transform().parent(), nullptr);
    EXPECT_FALSE(robot().getComponent<host::Rigidbody>()->isKinematic);
    int reports = 0;
    for (const std::string& line : logTexts())
        reports += line.find("has no Car_Enterace.enterCar") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

} // namespace
