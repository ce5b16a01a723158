// A panel that shows over the level hides the on-screen stick until it closes.
#include "flow_fixture.h"

using flow_testing::GameTest;

// Each panel gets a newly loaded level, so one cannot affect the next. The stick must react within
// setActive itself, as no frame is stepped in between.
TEST_F(GameTest, ThePanelsHideTheStickWhileTheyShow) {
    for (const char* panel : {"Driving HUD/Pause Panel", "Canvas/Complete Panel", "Canvas/Fail Panel",
                              "gameComplete/Level Complete Panel"}) {
        load("GamePlay");
        step();
        ASSERT_TRUE(object("Joystick").activeSelf()) << panel;
        object(panel).setActive(true);
        EXPECT_FALSE(object("Joystick").activeSelf()) << panel;
        object(panel).setActive(false);
        EXPECT_TRUE(object("Joystick").activeSelf()) << panel;
    }
}

// The stick is already hidden when the panel opens, so closing the panel must not switch it on.
TEST_F(GameTest, ClosingAPanelShowsOnlyWhatItHid) {
    load("GamePlay");
    step();
    object("Joystick").setActive(false);
    object("Driving HUD/Pause Panel").setActive(true);
    object("Driving HUD/Pause Panel").setActive(false);
    EXPECT_FALSE(object("Joystick").activeSelf());
}
