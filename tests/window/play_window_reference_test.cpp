// The game's screens as drawn, against checked-in pictures: a change
// that breaks a screen shows up as more than a few differing pixels.
// TRIFORM_UPDATE_SCREENS=1 (scripts/update-screens.sh) rewrites the pictures.
#include "app/triform_process.h"
#include "display.h"
#include "screenshot_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Screen {
    const char* name;
    const char* scene;
    const char* script;
    double at;
    friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }
};

const std::filesystem::path kReference = std::filesystem::path(TRIFORM_SOURCE_DIR) / "tests/window/reference";

class PlayWindowReference : public testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        if (!display_.use()) GTEST_SKIP() << window_test::kNoDisplay;
    }
    window_test::Display display_;
    app_test::Scratch scratch_;
};

TEST_P(PlayWindowReference, ScreenLooksAsItsPicture) {
    const Screen& s = GetParam();
    const auto script = scratch_.dir() / "script.txt", shot = scratch_.dir() / "shot.png";
    app_test::writeFile(script, s.script);
    const app_test::Outcome o = app_test::runTriform(
        {"play", s.scene, "--script", script.string(), "--settings", ":memory:", "--width", "640", "--height",
         "360", "--screenshot", std::to_string(s.at) + ":" + shot.string()},
        scratch_.dir());
    ASSERT_EQ(o.status, 0) << o.err;
    const auto reference = kReference / (std::string(s.name) + ".png");
    if (const char* update = std::getenv("TRIFORM_UPDATE_SCREENS"); update && std::string(update) == "1") {
        std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
        return;
    }
    const window_test::Image want = window_test::load(reference), got = window_test::load(shot);
    ASSERT_EQ(want.width, 640) << reference << " is missing: run scripts/update-screens.sh";
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    // Software rendering of the same frame differs only in a few edge pixels.
    EXPECT_LT(window_test::differing(want, got), want.width * want.height / 50)
        << s.name << " differs from " << reference;
}

// After the loading covers: the menu's at 4.2 s, the level's at 2.5 s. "GamePlay" started by itself plays
// level 0, which has no target: the level screens choose level 1 as its menu button does.
const Screen kScreens[] = {
    {"menu", "mainmenu", "", 4.4},
    {"shop", "mainmenu", "before setting coins 400\nat 3.5 click \"Canvas/Menu Panel/Shop/Next\"\n", 4.4},
    {"level_start", "GamePlay", "before set Level_manager.LevelNum 1\n", 2.6},
    {"pause", "GamePlay",
     "before set Level_manager.LevelNum 1\n"
     "at 2.6 click \"Driving HUD/Pause Button\"\n",
     3.2},
    {"complete", "GamePlay",
     "before set Level_manager.LevelNum 1\n"
     "at 2.6 call \"Game Manager\" Level_manager.GameCompleted\n",
     5.0},
    {"fail", "GamePlay",
     "before set Level_manager.LevelNum 1\n"
     "at 0.1 set \"Canvas/Timer\" CountDown.totalTime 2\n",
     5.0},
    // The robot folding into the car, 2 s into the 4 s switch.
    {"level_morph", "GamePlay",
     "before set Level_manager.LevelNum 1\n"
     "at 2.6 press A\n",
     4.6},
    // Level 2, a checkpoint chain, driven toward its first checkpoint.
    {"driving", "GamePlay",
     "before set Level_manager.LevelNum 2\n"
     "at 0.5 press A\n"
     "at 4.9 set \"Game Control\" VehicleGameControl.controlMode 1\n"
     "at 5.0 hold UpArrow 3.2\n",
     6.5},
    // The walkers, the ship coming down, the ray half grown.
    {"intro_walk", "Intro play", "", 1.5},
    {"intro_ship", "Intro play", "", 5.5},
    {"intro_ray", "Intro play", "", 6.2},
    {"hero_walk", "Hero Park",
     "at 0.65 press X\n"
     "at 0.75 axis Vertical 1 2\n",
     2.0},
    // A double tap of W: the forward evade. Presses fall on frames with a physics step.
    {"hero_evade", "Hero Park",
     "at 1.05 press W\n"
     "at 1.25 press W\n",
     1.4},
    // Turned to the climbing block, E takes its edge: hanging there.
    {"hero_climb", "Hero Park",
     "at 0.5 axis \"Mouse X\" 1 1.04\n"
     "at 3.0 axis Vertical 1 2.3\n"
     "at 5.9 axis Vertical 1 0.3\n"
     "at 6.12 press E\n",
     7.0},
    {"hero_ragdoll", "Hero Park", "at 1.0 set Hero HeroCtrl.startRagdoll true\n", 2.35},
    // Walked in and firing at the guard, who fires back: crosshair, health, weapon.
    {"outpost", "Outpost",
     "at 1.0 hold W 2\n"
     "at 3.5 mouse 0 hold 1.2\n",
     3.8},
};

INSTANTIATE_TEST_SUITE_P(Screens, PlayWindowReference, testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
