// The window under a real mouse (X input events through xdotool): in the
// menu a locked level's button does not open the level and "Level 1" does;
// in the level the pointer moving about leaves the view alone and a drag
// away from the widgets turns the camera.
#include "display.h"
#include "live_play.h"
#include "screenshot_image.h"
#include "widget_rect.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 360;

class PlayWindowPointer : public testing::Test {
protected:
    void SetUp() override {
        if (!display_.use()) GTEST_SKIP() << window_test::kNoDisplay;
        if (!window_test::haveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    }
    std::vector<std::string> args(std::vector<std::string> more) const {
        std::vector<std::string> a{"play", "--settings", ":memory:", "--width", "640", "--height", "360"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    std::string shot(const std::string& at, const std::string& name) const {
        return at + ":" + (scratch_.dir() / name).string();
    }

    window_test::Display display_;
    app_test::Scratch scratch_;
};

// The game times of the loads of `scene`, as the start-up object logs them.
std::vector<double> loads(const std::string& out, const std::string& scene) {
    std::vector<double> times;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (!line.ends_with("] error: " + scene)) continue;
        std::istringstream head(line.substr(1));
        long frame = 0;
        double t = 0;
        head >> frame >> t;
        times.push_back(t);
    }
    return times;
}

TEST_F(PlayWindowPointer, ALockedLevelStaysShutWhileLevelOneOpens) {
    const std::string levels = "Canvas/Menu Panel/Levels/Level ";
    const host::UiRect level1 = window_test::rectOf("mainmenu", levels + "1", kWidth, kHeight);
    const host::UiRect level2 = window_test::rectOf("mainmenu", levels + "2", kWidth, kHeight);
    // From the start-up scene: the menu shows after its 3 s cover; a level opens 0.9 s after its press.
    window_test::LivePlay play(args({"--seconds", "6.5", "--screenshot", shot("3.3", "menu.png"),
                                     "--screenshot", shot("4.6", "still.png")}),
                               scratch_.dir());
    ASSERT_FALSE(play.window().empty());
    ASSERT_TRUE(play.waitFor("menu.png"));
    EXPECT_TRUE(play.click(level2.center().x, level2.center().y));
    EXPECT_TRUE(play.click(level2.x + 4, level2.y + level2.h - 4)); // its corner away from the padlock
    ASSERT_TRUE(play.waitFor("still.png"));
    EXPECT_TRUE(play.click(level1.center().x, level1.center().y));
    const app_test::Outcome o = play.finish();
    ASSERT_EQ(o.status, 0) << o.err;

    EXPECT_EQ(loads(o.out, "mainmenu").size(), 1u) << o.out;
    const std::vector<double> gamePlay = loads(o.out, "GamePlay");
    ASSERT_EQ(gamePlay.size(), 1u) << o.out;
    EXPECT_GT(gamePlay.front(), 4.6) << "level 2 opened: " << o.out;
}

TEST_F(PlayWindowPointer, OnlyADragAwayFromTheWidgetsTurnsTheView) {
    const host::UiRect fire = window_test::rectOf("GamePlay", "Canvas/Player Controls/Fire", kWidth, kHeight);
    // After the level's 2 s loading cover.
    window_test::LivePlay play(
        args({"GamePlay", "--seconds", "4.8", "--screenshot", shot("2.4", "a.png"), "--screenshot",
              shot("3.3", "b.png"), "--screenshot", shot("4.2", "c.png")}),
        scratch_.dir());
    ASSERT_FALSE(play.window().empty());
    ASSERT_TRUE(play.waitFor("a.png"));
    // Across the window and back with no button held, then a drag that starts on the fire button.
    EXPECT_TRUE(play.glide(20, 150, 620, 250));
    EXPECT_TRUE(play.glide(620, 250, 20, 80));
    EXPECT_TRUE(play.moveTo(fire.center().x, fire.center().y));
    EXPECT_TRUE(play.xdo("mousedown 1"));
    EXPECT_TRUE(play.glide(fire.center().x, fire.center().y, 100, 300));
    EXPECT_TRUE(play.xdo("mouseup 1"));
    ASSERT_TRUE(play.waitFor("b.png"));
    // The same drag from empty screen.
    EXPECT_TRUE(play.moveTo(500, 100));
    EXPECT_TRUE(play.xdo("mousedown 1"));
    EXPECT_TRUE(play.glide(500, 100, 200, 250));
    EXPECT_TRUE(play.xdo("mouseup 1"));
    const app_test::Outcome o = play.finish();
    ASSERT_EQ(o.status, 0) << o.err;

    const window_test::Image a = window_test::load(scratch_.dir() / "a.png");
    const window_test::Image b = window_test::load(scratch_.dir() / "b.png");
    const window_test::Image c = window_test::load(scratch_.dir() / "c.png");
    ASSERT_EQ(a.width, kWidth);
    ASSERT_EQ(b.width, kWidth);
    ASSERT_EQ(c.width, kWidth);
    const int still = window_test::differing(a, b), turned = window_test::differing(b, c);
    EXPECT_GT(turned, kWidth * kHeight / 10) << "still " << still;
    EXPECT_LT(still * 4, turned);
}

} // namespace
