// `triform play` in a real window: screenshots read back as pixels, and the
// starts that cannot go ahead.
#include "app/triform_process.h"
#include "display.h"
#include "screenshot_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using window_test::Image;
using window_test::load;

// Pixels whose `channel` (0 red, 1 green, 2 blue) leads the others by a clear margin.
int dominant(const Image& img, int channel) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Points at three bytes in the order red, green, blue, which is what makes `channel`
            // usable as an index.
            const unsigned char* p = img.at(x, y);
            // The remainder wraps round to the two other channels: for blue (2) they are 0 and 1.
            // Widening to int keeps the sums below from overflowing a byte.
            const int c = p[channel], a = p[(channel + 1) % 3], b = p[(channel + 2) % 3];
            // Both others must be beaten by more than 60, so greys and mixed colours do not count.
            // For blue, (40, 60, 130) counts because 130 > 120, while (40, 80, 130) does not
            // because 130 < 140.
            if (c > a + 60 && c > b + 60) ++n;
        }
    return n;
}

// Also the base of PlayStart, which takes its display check and scratch folder from here.
class PlayWindow : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so a machine without a display reports
        // a skip and not a failure.
        if (!display_.use()) GTEST_SKIP() << window_test::kNoDisplay;
    }

    // Plays `scene` with `script`, writing one screenshot at `at` seconds; its pixels.
    Image shot(const std::string& scene, const std::string& script, double at, const std::string& name) {
        const auto scriptFile = scratch_.dir() / (name + ".txt");
        const auto png = scratch_.dir() / (name + ".png");
        app_test::writeFile(scriptFile, script);
        const app_test::Outcome o = app_test::runTriform(
            {"play", scene, "--script", scriptFile.string(), "--settings", ":memory:", "--width", "640",
             "--height", "360", "--screenshot", std::to_string(at) + ":" + png.string()},
            scratch_.dir());
        // The function returns an image, which rules out ASSERT. After a failed run load() may
        // return an empty image, so each test asserts the width before looking at pixels.
        EXPECT_EQ(o.status, 0) << o.err;
        return load(png);
    }

    window_test::Display display_;
    app_test::Scratch scratch_;
};

TEST_F(PlayWindow, MenuRobotTakesTheColourTheShopSells) {
    // Has the same coins and the same picture time as the run below, so the clicks on Next and Buy
    // account for the change of colour.
    const Image before = shot("mainmenu", "before setting coins 400\n", 4.2, "before");
    const Image bought = shot("mainmenu",
                              "before setting coins 400\n"
                              "at 3.5 click \"Canvas/Menu Panel/Shop/Next\"\n"
                              "at 3.8 click \"Canvas/Menu Panel/Shop/Buy\"\n"
                              "at 3.9 probe setting 2\n",
                              4.2, "bought");
    ASSERT_EQ(before.width, 640);
    ASSERT_EQ(before.height, 360);
    ASSERT_EQ(bought.width, 640);
    // The blue robots on the stage, then green ones once the second robot is bought.
    EXPECT_GT(dominant(before, 2), 2000);
    // With almost no green beforehand, the 2000 green pixels required below must come from the
    // purchase.
    EXPECT_LT(dominant(before, 1), 50);
    EXPECT_GT(dominant(bought, 1), 2000);
    // The limit is relative to the first picture: 3000 blue pixels before allow fewer than 300
    // after.
    EXPECT_LT(dominant(bought, 2), dominant(before, 2) / 10);
}

TEST_F(PlayWindow, GamePlayShowsThePlayerInTheMiddleThird) {
    // Takes the meshes off the seven body parts in the first frame. The player object itself is
    // left in place, and the pixels that differ between the two runs are those the robot drew.
    const std::string hide = "frame 1 set \"Player/Torso\" Renderer.mesh none\n"
                             "frame 1 set \"Player/Head\" Renderer.mesh none\n"
                             "frame 1 set \"Player/Left Leg\" Renderer.mesh none\n"
                             "frame 1 set \"Player/Right Leg\" Renderer.mesh none\n"
                             "frame 1 set \"Player/Left Arm\" Renderer.mesh none\n"
                             "frame 1 set \"Player/Right Arm\" Renderer.mesh none\n"
                             "frame 1 set \"Player/Visor\" Renderer.mesh none\n";
    // After the level's loading cover has gone (2 s).
    const Image shown = shot("GamePlay", "at 2.5 probe active Player\n", 2.5, "shown");
    const Image hidden = shot("GamePlay", hide, 2.5, "hidden");
    // Both images are read with the same coordinates below and at() checks no bounds, so neither
    // may be empty.
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(hidden.width, 640);
    // Changed pixels are sorted by column: at a width of 640 the middle third runs from 213 to
    // 425, and the rest is outside.
    int middle = 0, outside = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const unsigned char *a = shown.at(x, y), *b = hidden.at(x, y);
            // Small differences are dropped as noise: channel differences of 10, 10 and 9 add up
            // to 29 and are skipped, while a sum of 30 counts.
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 30) continue;
            (x >= shown.width / 3 && x < 2 * shown.width / 3 ? middle : outside)++;
        }
    // The robot and its shadow, and nothing else, differ.
    EXPECT_GT(middle, 2000);
    // Allows under five percent of the middle count: 4000 changed pixels there permit fewer than
    // 200 elsewhere.
    EXPECT_LT(outside, middle / 20);
}

// Three frames end at 0.050 s, so the picture at 0.02 s falls within the run and the one at 5 s
// cannot be taken.
TEST_F(PlayWindow, AScreenshotDueAfterTheRunEndsIsAnError) {
    const auto script = scratch_.dir() / "short.txt";
    const auto early = scratch_.dir() / "early.png", late = scratch_.dir() / "late.png";
    app_test::writeFile(script, "frame 2 probe active Player\n");
    const app_test::Outcome o = app_test::runTriform(
        {"play", "GamePlay", "--script", script.string(), "--settings", ":memory:", "--frames", "3",
         "--screenshot", "0.02:" + early.string(), "--screenshot", "5:" + late.string()},
        scratch_.dir());
    EXPECT_EQ(o.status, 2);
    // Compares the whole of stderr, so an extra message of any kind fails the test too.
    EXPECT_EQ(o.err, "triform: the run ended at 0.050 s, before the screenshot " + late.string() +
                         " due at 5.000 s\n");
    // The picture that was due in time is still written although the run ends with an error, and
    // no file is left for the late one.
    EXPECT_TRUE(std::filesystem::is_regular_file(early));
    EXPECT_FALSE(std::filesystem::exists(late));
}

// One row of the table below: options added to a short run, and the exit status and stderr
// expected from it.
struct BadStart {
    const char* name;
    std::vector<std::string> args;
    const char* display; // null: the test's display
    int status;
    const char* message; // part of stderr; empty for a clean run
};

// PlayWindow already derives from testing::Test, and TestWithParam would bring in a second copy of
// that base. WithParamInterface adds only the parameter.
class PlayStart : public PlayWindow, public testing::WithParamInterface<BadStart> {};

TEST_P(PlayStart, SaysWhatIsWrongOrRuns) {
    const BadStart& c = GetParam();
    // Null keeps the current display, while an empty string is a real value and replaces it. The
    // two variables cleared next could steer SDL to another video driver, and a case with a bad
    // DISPLAY might then still find somewhere to open its window.
    if (c.display) ::setenv("DISPLAY", c.display, 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    // SDL takes its audio driver from this variable, and a name it does not know makes opening
    // sound fail. The case still expects status 0 and an empty stderr.
    if (std::string(c.name) == "NoSoundDevice") ::setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    // Three frames let a start that succeeds end by itself. No script is given, so these runs
    // count as played by hand.
    std::vector<std::string> args{"play", "GamePlay", "--settings", ":memory:", "--frames", "3"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const app_test::Outcome o = app_test::runTriform(args, scratch_.dir());
    EXPECT_EQ(o.status, c.status) << o.err;
    // Tests the first character, so an empty message selects the clean-run branch.
    if (*c.message) {
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        // Exactly one line break: the error is a single line, with no further output around it.
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    } else {
        EXPECT_EQ(o.err, "");
    }
}

// The name of each row becomes the end of its test's name, as in
// Cases/PlayStart.SaysWhatIsWrongOrRuns/NoDisplay, so names must be unique and use only letters,
// digits and underscores. Messages are matched as parts of stderr, which lets FontIsNoFont leave
// out the source folder and ScreenshotAfterTheEnd leave out the measured time.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayStart,
    testing::Values(BadStart{"NoDisplay", {}, ":4321", 2, "triform: no display to open a window on"},
                    BadStart{"DisplayUnset", {}, "", 2, "triform: no display to open a window on"},
                    BadStart{"MissingFont",
                             {"--font", "/nonexistent/font.ttf"},
                             nullptr,
                             2,
                             "triform: the font /nonexistent/font.ttf is missing"},
                    BadStart{"FontIsAFolder",
                             {"--font", "/usr/share/fonts"},
                             nullptr,
                             2,
                             "triform: the font /usr/share/fonts is a folder"},
                    BadStart{"FontIsNoFont",
                             {"--font", TRIFORM_SOURCE_DIR "/content/content.json"},
                             nullptr,
                             2,
                             "/content/content.json is damaged: is not a TrueType font"},
                    BadStart{"ScreenshotFolderMissing",
                             {"--screenshot", "0:/nonexistent/folder/shot.png"},
                             nullptr,
                             2,
                             "triform: cannot write the screenshot /nonexistent/folder/shot.png (no folder "
                             "/nonexistent/folder)"},
                    BadStart{"ScreenshotOnAFolder",
                             {"--screenshot", "0:/tmp"},
                             nullptr,
                             2,
                             "triform: cannot write the screenshot /tmp (not a regular file)"},
                    // Passes the check before the run (root may write anywhere) and fails as it is written.
                    BadStart{"ScreenshotWriteFails",
                             {"--screenshot", "0:/proc/shot.png"},
                             nullptr,
                             2,
                             "triform: cannot write the screenshot /proc/shot.png"},
                    // Played by hand, the run's length is measured: only the screenshot is named.
                    BadStart{"ScreenshotAfterTheEnd",
                             {"--screenshot", "30:late.png"},
                             nullptr,
                             2,
                             "s, before the screenshot late.png due at 30.000 s"},
                    // Without a sound device the game runs silent.
                    BadStart{"NoSoundDevice", {}, nullptr, 0, ""},
                    BadStart{"Stats", {"--stats"}, nullptr, 0, ""},
                    BadStart{"Unpaced", {"--unpaced"}, nullptr, 0, ""},
                    BadStart{"RecordingFolderMissing",
                             {"--record", "/nonexistent/folder/play.txt"},
                             nullptr,
                             2,
                             "triform: cannot write the recording /nonexistent/folder/play.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
