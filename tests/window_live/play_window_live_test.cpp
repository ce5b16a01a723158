// Live play in the window on the measured clock, driven by real X input
// (XTest, through xdotool): frames keep the game's target rate in wall time,
// the level timer loses a second a second, and a recording of the play
// replays headless to the state the live window showed.
#include "app/triform_process.h"
#include "window/display.h"
#include "window/screenshot_image.h"
#include "window/widget_rect.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr int kWidth = 320, kHeight = 180;

struct Recording {
    std::string text;
    int frames = 0;
    double seconds = 0; // the frames' lengths added up: real time, as the clock measured it
};

Recording readRecording(const std::filesystem::path& file) {
    Recording r;
    r.text = app_test::readFile(file);
    std::istringstream lines(r.text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string frame, verb;
        int n = 0;
        double length = 0;
        if (words >> frame >> n >> verb && verb == "length" && words >> length) {
            r.frames = n;
            r.seconds += length;
        }
    }
    return r;
}

// The recording, then lines at the start of the frame after its last.
std::filesystem::path withEnd(const std::filesystem::path& file, const Recording& r,
                              const std::string& lines) {
    const auto out = file.parent_path() / ("ended-" + file.filename().string());
    std::ostringstream s;
    s << r.text;
    std::istringstream in(lines + "quit\n");
    for (std::string line; std::getline(in, line);)
        s << "frame " << r.frames + 1 << ' ' << line << '\n';
    app_test::writeFile(out, s.str());
    return out;
}

bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null").c_str()) == 0;
}

std::string value(const std::string& out, const std::string& probe) {
    const std::string head = "probe " + probe + " = ";
    const size_t at = out.find(head);
    if (at == std::string::npos) return "";
    return out.substr(at + head.size(), out.find('\n', at) - at - head.size());
}

// "GamePlay" for 300 live frames at its target of 50 a second: 6 s of wall
// time, in which the level timer loses 6 s.
TEST(PlayWindowLive, FramesAndTheLevelTimerKeepWallTime) {
    window_test::Display display;
    if (!display.use()) GTEST_SKIP() << window_test::kNoDisplay;
    app_test::Scratch scratch;
    const auto rec = scratch.dir() / "paced.txt";
    const auto started = std::chrono::steady_clock::now();
    const app_test::Outcome o = app_test::runTriform(
        {"play", "GamePlay", "--frames", "300", "--stats", "--record", rec.string(), "--settings",
         ":memory:", "--width", std::to_string(kWidth), "--height", std::to_string(kHeight)},
        scratch.dir());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("stats: 300 frames"), std::string::npos) << o.out;

    const Recording r = readRecording(rec);
    ASSERT_EQ(r.frames, 300);
    EXPECT_NEAR(r.seconds, 6.0, 0.3) << "300 frames at 50 a second";
    EXPECT_GE(wall, r.seconds) << "the frames' lengths are wall time";

    const app_test::Outcome replay = app_test::runTriform(
        {"run", "GamePlay", "--script", withEnd(rec, r, "probe text \"Canvas/Timer/Timer Text\"\n").string(),
         "--settings", ":memory:"},
        scratch.dir());
    ASSERT_EQ(replay.status, 0) << replay.err;
    const std::string left = value(replay.out, "text \"Canvas/Timer/Timer Text\"");
    ASSERT_FALSE(left.empty()) << replay.out;
    const double lost = 60 - std::stod(left);
    // The whole 60 s timer, scaled from what it lost in the time measured.
    EXPECT_NEAR(60 * r.seconds / lost, 60, 3) << "lost " << lost << " s in " << r.seconds << " s";
}

// Keys and a click through the X server, recorded; the recording replayed
// headless gives the same log, and in a window the same picture.
TEST(PlayWindowLive, ARecordingOfRealInputReplaysToTheSameRun) {
    window_test::Display display;
    if (!display.use()) GTEST_SKIP() << window_test::kNoDisplay;
    if (!have("xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh installs it)";
    app_test::Scratch scratch;
    const auto rec = scratch.dir() / "live.txt";
    const auto liveShot = scratch.dir() / "live.png", replayShot = scratch.dir() / "replay.png";
    const host::UiRect missile =
        window_test::rectOf("GamePlay", "Canvas/Player Controls/Missile", kWidth, kHeight);
    app_test::Outcome live;
    std::thread play([&] {
        live = app_test::runTriform({"play", "GamePlay", "--seconds", "3", "--record", rec.string(),
                                     "--screenshot", "2.9:" + liveShot.string(), "--settings", ":memory:",
                                     "--width", std::to_string(kWidth), "--height", std::to_string(kHeight)},
                                    scratch.dir());
    });
    std::ostringstream x;
    // Focus, then XTest input on the focused window: up held for 0.6 s, Q, a click on the missile button.
    x << "w=$(xdotool search --sync --onlyvisible --name '^Triform$' | head -1)\n"
      << "until xdotool windowfocus --sync $w; do sleep 0.05; done"
      << " && sleep 0.5 && xdotool keydown Up && sleep 0.6 && xdotool keyup Up key q"
      << " && xdotool mousemove --window $w " << static_cast<int>(missile.center().x) << ' '
      << static_cast<int>(missile.center().y) << " && sleep 0.1 && xdotool click 1";
    const auto input = scratch.dir() / "input.sh";
    app_test::writeFile(input, x.str() + "\n");
    const int xdotool = std::system(("timeout 10 sh -e " + input.string() + " >/dev/null 2>&1").c_str());
    play.join();
    ASSERT_EQ(xdotool, 0) << "xdotool could not reach the window";
    ASSERT_EQ(live.status, 0) << live.err;

    const Recording r = readRecording(rec);
    for (const char* line :
         {" down UpArrow", " release UpArrow", " down Q", " touch 0 press ", " touch 0 release "})
        EXPECT_NE(r.text.find(line), std::string::npos) << line << " not recorded:\n" << r.text;

    const std::string probes = "probe position Player\nprobe text \"Canvas/Score Text\"\n";
    const auto ended = withEnd(rec, r, probes);
    const app_test::Outcome headless = app_test::runTriform(
        {"run", "GamePlay", "--script", ended.string(), "--settings", ":memory:"}, scratch.dir());
    ASSERT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(headless.out.substr(0, live.out.size()), live.out) << "the live log, line for line";
    EXPECT_NE(value(headless.out, "position Player"), "") << headless.out;

    const app_test::Outcome windowed = app_test::runTriform(
        {"play", "GamePlay", "--script", ended.string(), "--screenshot", "2.9:" + replayShot.string(),
         "--settings", ":memory:", "--width", std::to_string(kWidth), "--height", std::to_string(kHeight)},
        scratch.dir());
    ASSERT_EQ(windowed.status, 0) << windowed.err;
    EXPECT_EQ(windowed.out, headless.out) << "the window replays it as the headless run does";
    const window_test::Image a = window_test::load(liveShot), b = window_test::load(replayShot);
    ASSERT_EQ(a.width, kWidth);
    EXPECT_EQ(window_test::differing(a, b), 0) << "the replay shows what the live window showed";
}

} // namespace
