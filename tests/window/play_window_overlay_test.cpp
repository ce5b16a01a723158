// F1 shows and hides the developer overlay (and the debug draw with it),
// from a script as from the keyboard.
#include "app/triform_process.h"
#include "display.h"
#include "screenshot_image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlayWindowOverlay, FOneShowsTheOverlayAndAgainHidesIt) {
    window_test::Display display;
    if (!display.use()) GTEST_SKIP() << window_test::kNoDisplay;
    app_test::Scratch scratch;
    auto run = [&](const std::string& name, const std::string& script) {
        const auto file = scratch.dir() / (name + ".txt");
        app_test::writeFile(file, script);
        const auto shown = scratch.dir() / (name + "-a.png"), after = scratch.dir() / (name + "-b.png");
        const app_test::Outcome o =
            app_test::runTriform({"play", "GamePlay", "--script", file.string(), "--settings",
                                  ":memory:", "--width", "640", "--height", "360", "--screenshot",
                                  "2.6:" + shown.string(), "--screenshot", "3.2:" + after.string()},
                                 scratch.dir());
        EXPECT_EQ(o.status, 0) << o.err;
        return std::pair{window_test::load(shown), window_test::load(after)};
    };
    const auto [plain, plainLater] = run("plain", "at 3.1 probe timescale\n");
    const auto [overlay, hidden] = run("overlay", "at 2.5 press F1\nat 3.0 press F1\n");
    ASSERT_EQ(plain.width, 640);
    ASSERT_EQ(overlay.width, 640);
    ASSERT_EQ(hidden.width, 640);
    // Its windows cover much of the frame.
    EXPECT_GT(differing(plain, overlay), 640 * 360 / 5);
    // Hidden again, the frame is the game's own.
    EXPECT_EQ(differing(plainLater, hidden), 0);
}

} // namespace
