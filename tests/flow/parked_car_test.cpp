// The parked car of "GamePlay" entered and left by the walking forms through
// the level's own buttons, with the real door trigger and car entrance.
#include "flow_fixture.h"
#include "host/ui.h"
#include "kits/car/car_controller.h"
#include "kits/vehicle/vehicle_driver.h"

using flow_testing::GameTest;

namespace {

void click(host::GameObject& button) { button.getComponent<host::Button>()->click(); }

bool active(host::World& w, const std::string& path) { return w.findPath(path)->activeInHierarchy(); }

} // namespace

TEST_F(GameTest, AWalkingFormGetsIntoTheParkedCarAndOutBesideTheDoor) {
    // The lion shares the on-foot canvas and the car; each form has its own arrow.
    for (const std::string form : {"Player", "Lion"}) {
        Level_manager::LevelNum = 1;
        load("GamePlay");
        step();
        host::World& w = world();
        if (form == "Lion") {
            object("Player").setActive(false);
            object("Lion").setActive(true);
        }
        host::GameObject& walker = object(form);
        // Seated, the form hangs below the car, so its arrow is held rather than looked up.
        host::GameObject& arrow = object(form + "/Pointer Arrow");
        const auto& driver = *walker.getComponent<VehicleDriver>();
        step(10);
        EXPECT_FALSE(active(w, "Canvas/Player Controls/Get In")) << form;

        walker.transform().setPosition(object("Parked Car/Door").transform().position());
        step(3);
        ASSERT_TRUE(active(w, "Canvas/Player Controls/Get In")) << form;
        EXPECT_TRUE(arrow.activeInHierarchy());
        click(object("Canvas/Player Controls/Get In"));
        step(90); // the one-second move into the seat
        EXPECT_EQ(driver.state, VehicleDriver::Seated) << form;
        EXPECT_EQ(walker.transform().parent(), &object("Parked Car/Seat").transform());
        EXPECT_TRUE(object("Guide Ball").activeSelf());
        EXPECT_FALSE(arrow.activeInHierarchy());
        EXPECT_TRUE(object("Parked Car").getComponent<CarController>()->enabled());
        step(150); // the car canvas shows 3 s after the entry began
        EXPECT_TRUE(active(w, "Canvas/Parked Car Controls/Get Out")) << form;
        EXPECT_FALSE(active(w, "Canvas/Car Controls"));

        click(object("Canvas/Parked Car Controls/Get Out"));
        step(60);
        EXPECT_EQ(driver.state, VehicleDriver::OnFoot) << form;
        EXPECT_LT(
            host::distance(walker.transform().position(), object("Parked Car/Exit").transform().position()),
            0.3f);
        EXPECT_FALSE(object("Guide Ball").activeSelf());
        EXPECT_TRUE(arrow.activeInHierarchy());
        EXPECT_FALSE(object("Parked Car").getComponent<CarController>()->enabled());
        EXPECT_FALSE(active(w, "Canvas/Player Controls/Get In")) << "the exit lies outside the door trigger";
        step(150);
        EXPECT_TRUE(active(w, "Canvas/Player Controls")) << form;
        EXPECT_FALSE(active(w, "Canvas/Parked Car Controls"));
    }
}
