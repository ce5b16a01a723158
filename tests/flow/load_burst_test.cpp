#include "flow_fixture.h"

using flow_testing::GameTest;

// Every call runs a routine of its own; their loads, started in one frame,
// switch to the menu once.
TEST_F(GameTest, ThreeHundredMenuLoadsInOneFrameSwitchOnce) {
    load("mainmenu");
    auto& manager = *object("Level Manager").getComponent<Level_manager>();
    for (int i = 0; i < 300; ++i)
        manager.LoadScene("mainmenu");
    const int frames = framesUntilSceneChanges(120);
    EXPECT_GT(frames, 50) << "after the 0.9 s wait";
    EXPECT_EQ(framesUntilSceneChanges(30), -1) << "and not again";
    EXPECT_EQ(scene(), "mainmenu");
}
