// The control mode follows the device the player used last.
#include "kits/vehicle/control_mode_policy.h"
#include "kits/vehicle/vehicle_driver.h"
#include "kits/vehicle/vehicle_game_control.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

using testing_support::WorldTest;

// Checks how ControlModePolicy turns reported key and screen use into VehicleGameControl's mode,
// and how a switch to the screen also sets the driving flag from the driver's state. The scene
// starts in mode 2, which is kOnScreen, so a driving key has to be reported before screenUsed can
// make a real switch. The fixture's policy works on the loaded world, and the tests read the
// result back from the control; the key filter is static and is tested without a world.
constexpr const char* kScene = R"({"name": "controls", "objects": [
  {"name": "Game Control", "components": [{"type": "VehicleGameControl", "controlMode": 2}]},
  {"name": "Cars", "children": [{"name": "Driver", "components": [{"type": "VehicleDriver"}]}]}
]})";

class ControlModePolicyTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        load(kScene);
        step();
    }
    VehicleGameControl& control() { return *VehicleGameControl::instance(); }
    VehicleDriver& driver() { return *object("Cars/Driver").getComponent<VehicleDriver>(); }
    ControlModePolicy policy{world()};
};

TEST_F(ControlModePolicyTest, KeysThatWalkOrDriveTakeTheKeyboardAndATouchTheScreen) {
    policy.keyUsed(host::Key::A); // a form key works in either mode
    EXPECT_EQ(control().controlMode, VehicleGameControl::kOnScreen);
    policy.keyUsed(host::Key::W);
    EXPECT_EQ(control().controlMode, VehicleGameControl::kKeyboard);
    policy.screenUsed();
    EXPECT_EQ(control().controlMode, VehicleGameControl::kOnScreen);
    EXPECT_FALSE(control().driving);
}

TEST_F(ControlModePolicyTest, ADriverInACarStaysInItWhenTheScreenTakesOver) {
    policy.keyUsed(host::Key::F);
    driver().state = VehicleDriver::Seated;
    policy.screenUsed();
    EXPECT_TRUE(control().driving);
    // Already on the screen, a touch leaves the flag to the on-screen buttons.
    control().driving = false;
    policy.screenUsed();
    EXPECT_FALSE(control().driving);
}

TEST_F(ControlModePolicyTest, AnInactiveDriverIsNotInACar) {
    policy.keyUsed(host::Key::Space);
    driver().state = VehicleDriver::Seated;
    // Only the parent is switched off. The driver's own state still reads Seated, so the policy
    // must also look at whether its object is active in the hierarchy.
    object("Cars").setActive(false);
    policy.screenUsed();
    EXPECT_EQ(control().controlMode, VehicleGameControl::kOnScreen);
    EXPECT_FALSE(control().driving);
}

TEST(ControlModePolicy, OnlyTheKeysTheGameReadsInKeyboardModeSwitchIt) {
    using host::Key;
    for (Key k : {Key::W, Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow, Key::Space, Key::C,
                  Key::LeftShift, Key::F})
        EXPECT_TRUE(ControlModePolicy::switchesToKeyboard(k)) << static_cast<int>(k);
    // A, S and D are refused although W is accepted, so pressing them leaves the on-screen mode
    // alone, as the first test sees with A.
    for (Key k : {Key::A, Key::S, Key::D, Key::Q, Key::F1, Key::Escape})
        EXPECT_FALSE(ControlModePolicy::switchesToKeyboard(k)) << static_cast<int>(k);
}

} // namespace
