// The control mode follows the device the player used last.
#include "control_scheme.h"
#include "kits/vehicle/vehicle_driver.h"
#include "kits/vehicle/vehicle_game_control.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::WorldTest;

constexpr const char* kScene = R"({"name": "controls", "objects": [
  {"name": "Game Control", "components": [{"type": "VehicleGameControl", "controlMode": 2}]},
  {"name": "Driver", "components": [{"type": "VehicleDriver"}]}
]})";

class ControlSchemeTest : public WorldTest {
protected:
    void SetUp() override {
        // The base must go first: when called again it makes a new engine, which would drop a
        // scene loaded before it.
        WorldTest::SetUp();
        load(kScene);
        step();
    }
    // Neither accessor checks for null, so both need the loaded scene. They look the component up
    // on each call and hold no pointer across a reopen.
    VehicleGameControl& control() { return *VehicleGameControl::instance(); }
    VehicleDriver& driver() { return *object("Driver").getComponent<VehicleDriver>(); }
};

TEST_F(ControlSchemeTest, KeysThatWalkOrDriveTakeTheKeyboardAndATouchTheScreen) {
    window::useKeyboard(world());
    EXPECT_EQ(control().controlMode, VehicleGameControl::kKeyboard);
    // Coming from the keyboard makes this a real change of mode; nobody is seated, so driving
    // stays false.
    window::useScreen(world());
    EXPECT_EQ(control().controlMode, VehicleGameControl::kOnScreen);
    EXPECT_FALSE(control().driving);
}

TEST_F(ControlSchemeTest, ADriverInACarStaysInItWhenTheScreenTakesOver) {
    window::useKeyboard(world());
    // The scene has no car, so the seated state is set by hand.
    driver().state = VehicleDriver::Seated;
    window::useScreen(world());
    EXPECT_TRUE(control().driving);
    // Already on the screen, a touch leaves the flag to the on-screen buttons.
    control().driving = false;
    // The driver is still seated, so driving would turn true again if this second call repeated
    // the work of the first.
    window::useScreen(world());
    EXPECT_FALSE(control().driving);
}

TEST(ControlScheme, OnlyTheKeysTheGameReadsInKeyboardModeSwitchIt) {
    using host::Key;
    for (Key k : {Key::W, Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow, Key::Space, Key::C,
                  Key::LeftShift, Key::F})
        EXPECT_TRUE(window::isKeyboardControl(k)) << static_cast<int>(k);
    // W switches the mode, but A, S and D beside it must not.
    for (Key k : {Key::A, Key::S, Key::D, Key::Q, Key::F1, Key::Escape})
        EXPECT_FALSE(window::isKeyboardControl(k)) << static_cast<int>(k);
}

} // namespace
