// The screen fade of a form switch, drawn from the colour its animation gives the fade image.
#include "app/triform_process.h"
#include "display.h"
#include "screenshot_image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlayWindowFade, TheScreenFadesToDarkAsTheNewFormArrivesAndClearsAgain) {
    window_test::Display display;
    if (!display.use()) GTEST_SKIP() << window_test::kNoDisplay;
    app_test::Scratch scratch;
    const auto script = scratch.dir() / "fade.txt";
    // Robot to car at 2.5 s: the fade starts 3.35 s later and is dark when the car stands there at 4 s.
    app_test::writeFile(script, "at 2.5 press A\n");
    const auto shot = [&](const char* name) { return (scratch.dir() / name).string(); };
    const app_test::Outcome o = app_test::runTriform(
        {"play", "GamePlay", "--script", script.string(), "--settings", ":memory:", "--width", "320",
         "--height", "180", "--screenshot", "2.5:" + shot("before.png"), "--screenshot",
         "5.6:" + shot("start.png"), "--screenshot", "6.45:" + shot("dark.png"), "--screenshot",
         "7.4:" + shot("after.png")},
        scratch.dir());
    ASSERT_EQ(o.status, 0) << o.err;
    const double before = brightness(window_test::load(shot("before.png")));
    const double start = brightness(window_test::load(shot("start.png")));
    const double dark = brightness(window_test::load(shot("dark.png")));
    const double after = brightness(window_test::load(shot("after.png")));
    ASSERT_GT(before, 50);
    EXPECT_GT(start, before * 0.8);
    EXPECT_LT(dark, before * 0.4);
    EXPECT_GT(after, before * 0.8);
}

} // namespace
