// F1 shows and hides the developer overlay (and the debug draw with it),
// from a script as from the keyboard.
#include "app/triform_process.h"
#include "display.h"
#include "screenshot_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

int differing(const window_test::Image& a, const window_test::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++n;
        }
    return n;
}

TEST(PlayWindowOverlay, FOneShowsTheOverlayAndAgainHidesIt) {
    window_test::Display display;
    if (!display.name()) GTEST_SKIP() << "no display: DISPLAY is unset and Xvfb could not start";
    ::setenv("DISPLAY", display.name()->c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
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
