// The main menu's control-scheme button shows a tick beside the scheme in
// use, and the tick follows the saved "c" across presses and runs.
#include "host/ui.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

namespace {

class SchemeTickTest : public testing_support::WorldTest {
protected:
    SchemeTickTest()
        : WorldTest(
              {.content = testing_support::contentDir(), .settings = testing_support::SettingsStore::File}) {}
    void open() {
        load("mainmenu");
        step(200); // the loading cover gives way to the menu panel
    }
    bool wheelTicked() { return object("Canvas/Menu Panel/Controls/Steering Wheel").activeSelf(); }
    bool buttonsTicked() { return object("Canvas/Menu Panel/Controls/Pedals").activeSelf(); }
    void press() { object("Canvas/Menu Panel/Controls").getComponent<host::Button>()->click(); }
};

} // namespace

TEST_F(SchemeTickTest, TheTickFollowsTheSavedScheme) {
    open();
    EXPECT_TRUE(wheelTicked()); // the first run's wheel
    EXPECT_FALSE(buttonsTicked());
    press();
    EXPECT_EQ(world().settings().getInt("c"), 1);
    EXPECT_FALSE(wheelTicked());
    EXPECT_TRUE(buttonsTicked());

    restart(); // the saved choice comes back with the next run
    open();
    EXPECT_FALSE(wheelTicked());
    EXPECT_TRUE(buttonsTicked());
    press();
    EXPECT_TRUE(wheelTicked());
    EXPECT_FALSE(buttonsTicked());
}
