/*
 * Saves a link prefix, then checks that the level manager and the rate panel each open that prefix
 * joined to the app's id.
 */
#include "flow/menu/rate_us_panel.h"
#include "flow_fixture.h"

using flow_testing::GameTest;

TEST_F(GameTest, StoreLinksStartWithTheSavedPrefixOnceWritten) {
    load("mainmenu");
    settings().setString("storeLinkPrefix", "https://store.example/app/");
    object("Level Manager").getComponent<Level_manager>()->RateUS();
    object("Canvas").getComponent<RateUsPanel>()->RateGame();
    // Each call logs one link, so the last two entries cover both.
    EXPECT_EQ(log().entries().back().text, "open url: https://store.example/app/com.zandor.triform");
    EXPECT_EQ(log().entries().end()[-2].text, "open url: https://store.example/app/com.zandor.triform");
}
