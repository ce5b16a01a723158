// Texts sit across their rectangles as their alignment says: left, centre
// (the default, which all content uses) or right.
#include "app/triform_process.h"
#include "display.h"
#include "screenshot_image.h"
#include "widget_rect.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Plays the level four times, once with its target text emptied and once for each alignment, and
// compares each aligned picture with the empty one. The text's rectangle is cut into three equal
// columns, and changed pixels may appear only in the column that the alignment names.
constexpr int kWidth = 640, kHeight = 360;

TEST(PlayWindowText, TextsFollowTheirAlignment) {
    window_test::Display display;
    if (!display.use()) GTEST_SKIP() << window_test::kNoDisplay;
    app_test::Scratch scratch;
    // The quotes belong to the script line, since the widget's path contains a space.
    const std::string target = "\"Canvas/Target Text\"";
    auto shot = [&](const std::string& name, const std::string& script) {
        const auto file = scratch.dir() / (name + ".txt");
        const auto png = scratch.dir() / (name + ".png");
        app_test::writeFile(file, script);
        const app_test::Outcome o =
            app_test::runTriform({"play", "GamePlay", "--script", file.string(), "--settings",
                                  ":memory:", "--width", std::to_string(kWidth), "--height",
                                  std::to_string(kHeight), "--screenshot", "2.5:" + png.string()},
                                 scratch.dir());
        EXPECT_EQ(o.status, 0) << o.err;
        return window_test::load(png);
    };
    // The baseline: pixels that differ from it inside the rectangle belong to the text.
    const auto blank = shot("blank", "at 2.2 set " + target + " Text.text \"\"\n");
    const auto centre = shot("centre", "at 2.2 set " + target + " Text.alignment 1\n");
    const auto left = shot("left", "at 2.2 set " + target + " Text.alignment 0\n");
    const auto right = shot("right", "at 2.2 set " + target + " Text.alignment 2\n");
    // Pointers avoid copying the images. The check comes first because an image that failed to
    // load has no pixels to compare.
    for (const auto* img : {&blank, &centre, &left, &right})
        ASSERT_EQ(img->width, kWidth);
    const host::UiRect r = window_test::rectOf("GamePlay", "Canvas/Target Text", kWidth, kHeight);
    // A rectangle 300 wide starting at x = 20 gives columns starting at 20, 120 and 220.
    const float third = r.w / 3;
    struct Case {
        const char* name;
        const window_test::Image& shown;
        int part; // the third of the rect that holds the text
    } cases[] = {{"left", left, 0}, {"centre", centre, 1}, {"right", right, 2}};
    for (const Case& c : cases)
        for (int part = 0; part < 3; ++part) {
            // Called without its namespace: the compiler finds it through the type of its Image
            // arguments.
            const int n = differing(c.shown, blank, {r.x + third * part, r.y, third, r.h});
            if (part == c.part)
                EXPECT_GT(n, 20) << c.name << " in third " << part;
            else
                EXPECT_EQ(n, 0) << c.name << " in third " << part;
        }
}

} // namespace
