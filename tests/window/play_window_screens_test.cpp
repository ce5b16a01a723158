// The menu, the level's HUD and the pause panel as drawn in the window,
// checked by reading the pixels of the widgets' rectangles.
#include "app/triform_process.h"
#include "display.h"
#include "screenshot_image.h"
#include "widget_rect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test here plays a scene in separate runs that differ in one respect, or compares two
// moments of one run, and counts the pixels that changed. shots() writes the script, runs the game
// and loads one picture per requested time, while rectOf() says where a widget lies in those
// pictures. Both work at 640 x 360, since a rectangle laid out for another size would point at the
// wrong pixels. Compared runs are photographed at the same play time, so a moving scene does not
// count as a difference.
constexpr int kWidth = 640, kHeight = 360;

using window_test::Image;
using window_test::load;

// Counting over the whole frame and over one widget must give the same number when nothing outside
// that widget changed.
const host::UiRect kWhole{0, 0, kWidth, kHeight};

host::UiRect rectOf(const std::string& scene, const std::string& path) {
    return window_test::rectOf(scene, path, kWidth, kHeight);
}

// Scripts and pictures go to the test's own scratch folder under the name passed in, so two shots
// in one test need different names or the second overwrites the first.
class PlayWindowScreens : public testing::Test {
protected:
    void SetUp() override {
        if (!display_.use()) GTEST_SKIP() << window_test::kNoDisplay;
    }

    // Plays `scene` with `script`, one screenshot per time in `at`; their pixels.
    std::vector<Image> shots(const std::string& scene, const std::string& script,
                             const std::vector<double>& at, const std::string& name) {
        const auto scriptFile = scratch_.dir() / (name + ".txt");
        app_test::writeFile(scriptFile, script);
        std::vector<std::string> args{"play",       scene,
                                      "--script",   scriptFile.string(),
                                      "--settings", ":memory:",
                                      "--width",    std::to_string(kWidth),
                                      "--height",   std::to_string(kHeight)};
        // All times go to a single run as repeated options, so the pictures show the same
        // playthrough. The index in the file name ties each one to its place in `at`.
        for (size_t i = 0; i < at.size(); ++i)
            args.insert(args.end(), {"--screenshot",
                                     std::to_string(at[i]) + ":" +
                                         (scratch_.dir() / (name + std::to_string(i) + ".png")).string()});
        const app_test::Outcome o = app_test::runTriform(args, scratch_.dir());
        // EXPECT, because the ASSERT macros only work in functions returning void. A failed run
        // therefore carries on to load(), which gives an empty image for a missing file, and
        // callers check the width before reading pixels.
        EXPECT_EQ(o.status, 0) << o.err;
        std::vector<Image> out;
        for (size_t i = 0; i < at.size(); ++i) {
            out.push_back(load(scratch_.dir() / (name + std::to_string(i) + ".png")));
            EXPECT_EQ(out.back().width, kWidth) << name << " " << i;
        }
        return out;
    }
    Image shot(const std::string& scene, const std::string& script, double at, const std::string& name) {
        // front() is valid because shots() adds one image per time, even when a picture could not
        // be loaded.
        return shots(scene, script, {at}, name).front();
    }

    window_test::Display display_;
    app_test::Scratch scratch_;
};

// After the menu's loading cover has gone.
constexpr double kMenuShown = 4.2;
const std::string kLevels = "Canvas/Menu Panel/Levels/Level ";

TEST_F(PlayWindowScreens, MenuDrawsTheLevelButtonsWithLocksAboveTheSavedLock) {
    const Image menu = shot("mainmenu", "before setting lock 3\n", kMenuShown, "lock3");
    const Image open = shot("mainmenu", "before setting lock 10\n", kMenuShown, "lock10");
    // The same saved lock as `menu`, so that emptying the ten button images is the only difference
    // between the two.
    std::string hide = "before setting lock 3\n";
    for (int level = 1; level <= 10; ++level)
        hide += "at 4.0 set \"" + kLevels + std::to_string(level) + "\" Image.fillAmount 0\n";
    const Image bare = shot("mainmenu", hide, kMenuShown, "bare");
    // Image::at checks no bounds, so comparing an empty image would read outside its pixels.
    ASSERT_EQ(menu.width, kWidth);
    ASSERT_EQ(open.width, kWidth);
    ASSERT_EQ(bare.width, kWidth);
    // The limits scale with the padlock's rectangle: at 20 x 20 pixels, levels 1 to 3 may change
    // by fewer than 10 pixels, and levels 4 to 10 must change by more than 40.
    for (int level = 1; level <= 10; ++level) {
        const std::string button = kLevels + std::to_string(level);
        const host::UiRect r = rectOf("mainmenu", button),
                           lock = rectOf("mainmenu", button + "/Lock/Padlock");
        // The button itself, against the menu without the level group.
        EXPECT_GT(differing(menu, bare, r), r.w * r.h / 4) << button;
        // A marker on the locked ones only; against all open, the open ones barely change (the
        // "unlocked" badge moves to the newest open level and may graze a corner).
        if (level <= 3)
            EXPECT_LT(differing(menu, open, lock), lock.w * lock.h / 40) << button;
        else
            EXPECT_GT(differing(menu, open, lock), lock.w * lock.h / 10) << button;
    }
}

TEST_F(PlayWindowScreens, MenuDrawsTheCoinBalance) {
    const Image none = shot("mainmenu", "before setting coins 0\n", kMenuShown, "none");
    const Image rich = shot("mainmenu", "before setting coins 987654\n", kMenuShown, "rich");
    ASSERT_EQ(none.width, kWidth);
    ASSERT_EQ(rich.width, kWidth);
    const host::UiRect coins = rectOf("mainmenu", "Canvas/Menu Panel/Coins");
    EXPECT_GT(differing(none, rich, coins), 50);
    // Only the balance changed.
    EXPECT_EQ(differing(none, rich, kWhole), differing(none, rich, coins));
}

// After the level's loading cover has gone.
constexpr double kLevelShown = 2.5;

TEST_F(PlayWindowScreens, GamePlayDrawsTheTargetText) {
    const Image shown = shot("GamePlay", "", kLevelShown, "target");
    // The text is emptied 0.3 s before the picture is taken, leaving the rest of the run as it
    // was.
    const Image blank =
        shot("GamePlay", "at 2.2 set \"Canvas/Target Text\" Text.text \"\"\n", kLevelShown, "blank");
    ASSERT_EQ(shown.width, kWidth);
    ASSERT_EQ(blank.width, kWidth);
    const host::UiRect target = rectOf("GamePlay", "Canvas/Target Text");
    EXPECT_GT(differing(shown, blank, target), 20);
    // Equal counts mean that no pixel outside the text's rectangle changed.
    EXPECT_EQ(differing(shown, blank, kWhole), differing(shown, blank, target));
}

TEST_F(PlayWindowScreens, PauseDarkensAndFreezesTheFrame) {
    // Both times come after the click at 2.6 s, so the two paused pictures should show one frozen
    // frame.
    const std::vector<double> times{3.0, 3.5};
    const std::vector<Image> running = shots("GamePlay", "", times, "running");
    const std::vector<Image> paused =
        shots("GamePlay", "at 2.6 click \"Driving HUD/Pause Button\"\n", times, "paused");
    ASSERT_EQ(running.size(), 2u);
    ASSERT_EQ(paused.size(), 2u);
    // With a running mean of 100, the paused frame has to fall below 80.
    EXPECT_LT(brightness(paused[0]), brightness(running[0]) * 0.8);
    // The unpaused level must visibly move between the two times, or the zero expected below would
    // prove nothing about pausing.
    EXPECT_GT(differing(running[0], running[1], kWhole), 500);
    EXPECT_EQ(differing(paused[0], paused[1], kWhole), 0);
}

} // namespace
