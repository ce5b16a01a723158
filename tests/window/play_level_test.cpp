// Level 1 played in the window as a person plays it: the script only points,
// clicks where the widgets are drawn and presses keys, from the menu to the
// completed level and back to the menu with the next level open.
#include "app/triform_process.h"
#include "display.h"
#include "screenshot_image.h"
#include "widget_rect.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

constexpr int kWidth = 640, kHeight = 360;

using window_test::Image;

// A press and release of the left button over the middle of a widget, from `at` seconds.
std::string clickOn(double at, const std::string& scene, const std::string& path) {
    const host::UiRect r = window_test::rectOf(scene, path, kWidth, kHeight);
    const host::Vec2 c = r.center();
    std::ostringstream s;
    s << "at " << at << " pointer " << c.x << ' ' << (kHeight - c.y) << '\n'
      << "at " << at + 0.1 << " mouse 0 press\n";
    return s.str();
}

// Pixels of `r` in the yellow of the buttons' art.
int yellow(const Image& img, const host::UiRect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            const unsigned char* p = img.at(x, y);
            if (p[0] > 200 && p[1] > 150 && p[2] < 110) ++n;
        }
    return n;
}

bool has(const std::string& out, const std::string& line) {
    return out.find(line + "\n") != std::string::npos;
}

TEST(PlayWindowLevel, APersonPlaysLevelOneFromTheMenuToCompletionAndBack) {
    window_test::Display display;
    if (!display.use()) GTEST_SKIP() << window_test::kNoDisplay;
    app_test::Scratch scratch;

    const std::string missile = "Canvas/Player Controls/Missile";
    const std::string script =
        // The menu shows after its 3 s cover; level 1.
        clickOn(3.6, "mainmenu", "Canvas/Menu Panel/Levels/Level 1") +
        // Q fires ahead at the first enemy; the arrow keys walk up to the second, and a missile gets it.
        "at 7.0 press Q\n"
        "at 7.3 hold UpArrow 1.5\n" +
        clickOn(9.0, "GamePlay", missile) +
        "at 11.0 probe text \"Canvas/Score Text\"\n"
        // A few steps up and to the right face a third; another missile.
        "at 11.2 hold UpArrow 0.5\n"
        "at 11.2 hold RightArrow 0.45\n" +
        clickOn(11.8, "GamePlay", missile) +
        "at 13.9 probe text \"Canvas/Score Text\"\n"
        "at 13.9 probe text \"Canvas/Target Text\"\n"
        "at 14.0 probe active \"Canvas/Target Achieved\"\n"
        "at 16.5 probe active \"Canvas/Complete Panel\"\n" +
        clickOn(16.6, "GamePlay", "Canvas/Complete Panel/Menu Button") +
        "at 17.2 probe setting lock\n"
        "at 17.2 probe setting coins\n"
        "at 21.5 probe active \"Canvas/Menu Panel/Levels/Level 2/Lock\"\n"
        "at 21.5 probe active \"Canvas/Menu Panel/Levels/Level 3/Lock\"\n";
    const auto scriptFile = scratch.dir() / "level1.txt";
    app_test::writeFile(scriptFile, script);
    const auto shot = [&](const char* name) { return (scratch.dir() / name).string(); };
    const app_test::Outcome o = app_test::runTriform(
        {"play", "mainmenu", "--script", scriptFile.string(), "--settings", ":memory:", "--width",
         std::to_string(kWidth), "--height", std::to_string(kHeight), "--screenshot",
         "3.5:" + shot("menu.png"), "--screenshot", "16.5:" + shot("complete.png"), "--screenshot",
         "21.5:" + shot("back.png")},
        scratch.dir());
    ASSERT_EQ(o.status, 0) << o.err;

    EXPECT_TRUE(has(o.out, "probe text \"Canvas/Score Text\" = 200")) << o.out;
    EXPECT_TRUE(has(o.out, "probe text \"Canvas/Score Text\" = 300")) << o.out;
    EXPECT_TRUE(has(o.out, "probe text \"Canvas/Target Text\" = 300")) << o.out;
    EXPECT_TRUE(has(o.out, "probe active \"Canvas/Target Achieved\" = true")) << o.out;
    EXPECT_TRUE(has(o.out, "probe active \"Canvas/Complete Panel\" = true")) << o.out;
    EXPECT_TRUE(has(o.out, "probe setting lock = 2")) << o.out;
    EXPECT_TRUE(has(o.out, "probe setting coins = 500")) << o.out;
    EXPECT_TRUE(has(o.out, "probe active \"Canvas/Menu Panel/Levels/Level 2/Lock\" = false")) << o.out;
    EXPECT_TRUE(has(o.out, "probe active \"Canvas/Menu Panel/Levels/Level 3/Lock\" = true")) << o.out;

    const Image menu = window_test::load(shot("menu.png"));
    const Image complete = window_test::load(shot("complete.png"));
    const Image back = window_test::load(shot("back.png"));
    ASSERT_EQ(menu.width, kWidth);
    ASSERT_EQ(complete.width, kWidth);
    ASSERT_EQ(back.width, kWidth);
    // The panel's button is drawn as a button where the click went.
    const host::UiRect menuButton =
        window_test::rectOf("GamePlay", "Canvas/Complete Panel/Menu Button", kWidth, kHeight);
    EXPECT_GT(yellow(complete, menuButton), menuButton.w * menuButton.h / 2);
    // Back in the menu level 2 has lost its lock marker; level 3 keeps its own.
    const std::string levels = "Canvas/Menu Panel/Levels/Level ";
    const host::UiRect lock2 = window_test::rectOf("mainmenu", levels + "2/Lock/Padlock", kWidth, kHeight);
    const host::UiRect lock3 = window_test::rectOf("mainmenu", levels + "3/Lock/Padlock", kWidth, kHeight);
    EXPECT_GT(differing(menu, back, lock2), lock2.w * lock2.h / 10);
    EXPECT_LT(differing(menu, back, lock3), lock3.w * lock3.h / 40);
}

} // namespace
