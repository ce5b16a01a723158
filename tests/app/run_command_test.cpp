/*
 * Starts the triform program on a small content folder written for each test and compares its exit
 * status, standard output and standard error with exact text. The fixture builds the folder, and
 * its run() writes the script, adds the shared options and hands back an Outcome. Script commands
 * that fail during play are logged to standard output and leave the status at 0, while a bad
 * script, scene or content file gives status 2 and one message on standard error. The settings
 * file outlives a single run inside a test, so a second run there sees what the first one saved.
 */
#include "triform_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using app_test::Outcome;
using app_test::writeFile;

// "bootstrap" picks the scene that starts when neither the script nor the command line names one.
// It has to match the "name" of a scene below, as the MissingBootstrap case shows.
constexpr const char* kManifest =
    R"({"bootstrap": "Boot", "application": {"identifier": "com.test"}, "layers": ["Default", "UI"]})";

// The probes in the tests depend on these values. Go runs openUrl before setLevel, so one click
// logs "shop" and leaves LevelNum at 3. Level and Complete Panel start inactive, which is why
// their active probes print false.
constexpr const char* kBoot = R"({"name": "Boot", "objects": [
  {"name": "Manager", "components": [{"type": "Level_manager", "levels": ["Level"]}]},
  {"name": "Level", "active": false},
  {"name": "Music", "components": [{"type": "AudioSource", "volume": 0.5}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Score Text", "position": [1, 2, 3], "components": [{"type": "Text", "text": "0"}]},
    {"name": "Complete Panel", "active": false},
    {"name": "Go", "components": [{"type": "Button", "onClick": [
      {"target": "Manager", "call": "Level_manager.openUrl", "arg": "shop"},
      {"target": "Manager", "call": "Level_manager.setLevel", "arg": 3}]}]}]}]})";

// The lower-case alias is what "load other" uses, while the command line and the "# scene:" line
// use the name itself. Sign exists only here and Level only in Boot, so probing either one tells
// which scene is loaded.
constexpr const char* kOther = R"({"name": "Other", "aliases": ["other"], "objects": [
  {"name": "Sign", "components": [{"type": "Text", "text": "welcome"}]}]})";

// GoogleTest builds a new fixture for each test, so every test gets its own content and settings
// paths and cannot see another test's saves.
class RunCommand : public ::testing::Test {
protected:
    RunCommand() {
        writeFile(content / "content.json", kManifest);
        writeFile(content / "input.json",
                  R"({"axes": [{"name": "Horizontal", "positive": "D", "negative": "A"}]})");
        writeFile(content / "scenes" / "boot.json", kBoot);
        writeFile(content / "scenes" / "other.json", kOther);
    }

    // Extra arguments go straight after "run", where a scene name such as "Boot" is expected, and
    // before the shared options. Each call rewrites the same script.txt but keeps the settings
    // path, so calls within one test share their settings.
    Outcome run(const std::string& script, std::vector<std::string> args = {}) {
        writeFile(scratch / "script.txt", script);
        std::vector<std::string> all{"run"};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"--script", (scratch / "script.txt").string(), "--content", content.string(),
                               "--settings", settings.string()});
        return app_test::runTriform(all, scratch.dir());
    }

    // Must stay the first member: content and settings are initialised from it, and members are
    // initialised in the order they are declared.
    app_test::Scratch scratch;
    std::filesystem::path content = scratch / "content";
    // The fixture does not create the "data" folder. A run that stores settings has to make it,
    // and a refused run must leave it absent.
    std::filesystem::path settings = scratch / "data" / "settings.db";
};

// The bracketed stamp holds the number of frames already finished and the time at which the
// current one starts, at 60 frames a second. A click in frame 2 is therefore stamped [1 0.017] and
// a call in frame 3 [2 0.033]. Probe lines carry no stamp.
TEST_F(RunCommand, PrintsLogLinesAndProbes) {
    const Outcome o = run("# buttons run their bindings in order\n"
                          "frame 2 click \"Canvas/Go\"\n"
                          "frame 3 probe Level_manager.LevelNum\n"
                          "frame 3 probe \"Canvas/Score Text\" Text.text\n"
                          "frame 3 probe Music AudioSource.volume\n"
                          "frame 3 probe position \"Canvas/Score Text\"\n"
                          "frame 3 probe active \"Canvas/Complete Panel\"\n"
                          "frame 3 set \"Canvas/Score Text\" Text.text \"12 points\"\n"
                          "frame 3 probe text \"Canvas/Score Text\"\n"
                          "frame 3 call Manager Level_manager.openUrl \"a b\"\n"
                          "frame 4 probe text Missing\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, "[1 0.017] open url: shop\n"
                     "probe Level_manager.LevelNum = 3\n"
                     "probe \"Canvas/Score Text\" Text.text = 0\n"
                     "probe Music AudioSource.volume = 0.5\n"
                     "probe position \"Canvas/Score Text\" = (1, 2, 3)\n"
                     "probe active \"Canvas/Complete Panel\" = false\n"
                     "probe text \"Canvas/Score Text\" = 12 points\n"
                     "[2 0.033] open url: a b\n"
                     "[3 0.050] error: script line 11: no object \"Missing\"\n");
}

// The load is asked for in frame 1 and Sign is first probed in frame 2, when the new scene must be
// in place.
TEST_F(RunCommand, LoadSwitchesAtTheEndOfTheFrameAndSettingsPersist) {
    Outcome o = run("before setting coins 40\nframe 1 load other\nframe 2 probe text Sign\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "probe text Sign = welcome\n");
    // A second process with the same settings file. It sets nothing itself, so 40 can only come
    // from what the first run saved.
    o = run("before probe setting coins\n");
    EXPECT_EQ(o.out, "probe setting coins = 40\n");
}

// Calls runTriform directly because run() would pass the settings file, and this run keeps its
// settings in memory.
TEST_F(RunCommand, StartsTheSceneNamedOnTheCommandLine) {
    writeFile(scratch / "script.txt", "frame 1 probe text Sign\n");
    const Outcome o = app_test::runTriform({"run", "Other", "--script", (scratch / "script.txt").string(),
                                            "--content", content.string(), "--settings", ":memory:"},
                                           scratch.dir());
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "probe text Sign = welcome\n");
}

TEST_F(RunCommand, StartsTheSceneTheScriptNamesUnlessTheCommandLineNamesOne) {
    // Sign and Level live in different scenes, so exactly one of the two probes succeeds and the
    // error's line number, 3 or 2, shows which scene was started.
    const std::string script = "# scene: Other\nframe 1 probe text Sign\nframe 1 probe active Level\n";
    Outcome o = run(script);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "probe text Sign = welcome\n"
                     "[0 0.000] error: script line 3: no object \"Level\"\n");
    o = run(script, {"Boot"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "[0 0.000] error: script line 2: no object \"Sign\"\n"
                     "probe active Level = false\n");
    // A scene name taken from the script is checked as strictly as one from the command line, and
    // the message starts with the content folder, not with the script's path.
    o = run("# scene: Mars\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, content.string() + ": scene \"Mars\" does not exist\n");
}

TEST_F(RunCommand, FrameRateAndLimitsChooseTheFrames) {
    // 20 frames a second for one second: the frame starting at 0.95 s (after frame 19) is the last.
    Outcome o = run("at 0.95 click Canvas/Go\nat 1.0 click Canvas/Go\n", {"--fps", "20", "--seconds", "1"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "[19 0.950] open url: shop\n");
    // With a limit of two frames, a command for frame 3 is never reached and the run still ends
    // quietly.
    o = run("frame 3 click Canvas/Go\n", {"--frames", "2"});
    EXPECT_EQ(o.out, "");
    // The game's own quit ends the run.
    o = run("frame 2 call Manager Level_manager.QuitGame\nframe 5 click Canvas/Go\n", {"--frames", "10"});
    EXPECT_EQ(o.out, "");
}

// The first call's settings file is still there for the second, so the output must not depend on
// anything the first run stored either.
TEST_F(RunCommand, SameScriptAndSeedGiveTheSameBytes) {
    const std::string script = "frame 1 call Manager Level_manager.setLevel 14\nframe 1 load Boot\n"
                               "at 0.5 click Canvas/Go\nat 0.6 probe Level_manager.LevelNum\n";
    const Outcome a = run(script, {"--seed", "7"});
    const Outcome b = run(script, {"--seed", "7"});
    EXPECT_EQ(a.status, 0) << a.err;
    // Without this check two empty outputs would compare equal and the test would prove nothing.
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
}

TEST_F(RunCommand, BadScriptLineStopsTheStartBeforeAnySettingsAreWritten) {
    const Outcome o = run("before setting coins 1\n\nat 1 press Spacebar\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, (scratch / "script.txt").string() + ":3: unknown key \"Spacebar\"\n");
    EXPECT_FALSE(std::filesystem::exists(settings));
}

struct BadContent {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* file; // relative to the content folder
    const char* text;
    const char* place;   // expected in stderr right after the file's path
    const char* subject; // what the message is about
    // GoogleTest finds this through argument-dependent lookup and prints the case's name instead
    // of the raw bytes of the struct.
    friend void PrintTo(const BadContent& c, std::ostream* os) { *os << c.name; }
};

// Inherits the good content from RunCommand. Each case then replaces a single file, so the fault
// under test is the only one present.
class RunBadContent : public RunCommand, public ::testing::WithParamInterface<BadContent> {};

TEST_P(RunBadContent, FailsWithOneMessageAndNoSettingsFile) {
    writeFile(content / GetParam().file, GetParam().text);
    const Outcome o = run("frame 1 probe setting coins\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    // Most places stop after the line number and leave the column open. MissingBootstrap pins it
    // too: in {"bootstrap": "Nowhere"} the opening quote of the value is the 15th character, hence
    // ":1:15: ".
    const std::string head = (content / GetParam().file).string() + GetParam().place;
    EXPECT_EQ(o.err.substr(0, head.size()), head) << o.err;
    EXPECT_NE(o.err.find(GetParam().subject), std::string::npos) << o.err;
    // One message: a single line.
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    EXPECT_FALSE(std::filesystem::exists(settings));
    // Checking the folder as well catches a run that prepares the place for its settings before it
    // has accepted the content.
    EXPECT_FALSE(std::filesystem::exists(settings.parent_path()));
}

INSTANTIATE_TEST_SUITE_P(Cases, RunBadContent,
                         ::testing::Values(BadContent{"UnknownKind", "scenes/boot.json",
                                                      R"({"name": "Boot", "objects": [
  {"name": "A", "components": [{"type": "Rocket"}]}]})",
                                                      ":2:", "\"Rocket\""},
                                           BadContent{"UnknownField", "scenes/boot.json",
                                                      R"({"name": "Boot", "objects": [
  {"name": "A", "components": [{"type": "Text", "txt": "x"}]}]})",
                                                      ":2:", "\"txt\""},
                                           BadContent{"WrongType", "scenes/boot.json",
                                                      R"({"name": "Boot", "objects": [
  {"name": "A", "components": [{"type": "Text", "fontSize": "big"}]}]})",
                                                      ":2:", "fontSize"},
                                           BadContent{"BrokenJson", "input.json",
                                                      "{\"axes\": [\n  {\"name\": }\n]}", ":2:", "'}'"},
                                           BadContent{"MissingBootstrap", "content.json",
                                                      R"({"bootstrap": "Nowhere"})",
                                                      ":1:15: ", "\"Nowhere\""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The empty script is valid, so the scene name is the only thing left to refuse.
TEST_F(RunCommand, UnknownSceneIsBadContent) {
    writeFile(scratch / "script.txt", "");
    const Outcome o = app_test::runTriform({"run", "Mars", "--script", (scratch / "script.txt").string(),
                                            "--content", content.string(), "--settings", settings.string()},
                                           scratch.dir());
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, content.string() + ": scene \"Mars\" does not exist\n");
    EXPECT_FALSE(std::filesystem::exists(settings));
}

TEST_F(RunCommand, DemoPlaysTheContentScriptAndSummarises) {
    // The demo is given no --script and finds this file by its place inside the content folder.
    writeFile(content / "scripts" / "demo.txt", "frame 1 set Manager Level_manager.Score 40\n"
                                                "frame 1 call Manager Level_manager.setLevel 2\n"
                                                "frame 2 call Manager Level_manager.GameCompleted\n"
                                                "frame 3 probe setting coins\n");
    const std::vector<std::string> args{"demo", "--content", content.string()};
    const Outcome a = app_test::runTriform(args, scratch.dir());
    EXPECT_EQ(a.status, 0) << a.err;
    // Level 2 and score 40 are the values the script sets in frame 1. The coins come from
    // GameCompleted in frame 2, and both the probe and the summary read them back as 500.
    EXPECT_EQ(a.out, "probe setting coins = 500\nsummary: level 2, score 40, coins 500, lock 3\n");
    // Settings live in memory by default, so a second demo starts afresh.
    EXPECT_EQ(app_test::runTriform(args, scratch.dir()).out, a.out);
}

} // namespace

namespace {

// The built-in play-through, on the content as shipped.
TEST(Demo, ShippedContentRunsCleanAndRepeats) {
    app_test::Scratch scratch;
    // TRIFORM_SOURCE_DIR has to expand to a string literal, since it is joined to "/content" by
    // literal concatenation.
    const std::vector<std::string> args{"demo", "--content", TRIFORM_SOURCE_DIR "/content"};
    const Outcome a = app_test::runTriform(args, scratch.dir());
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.err, "");
    // Searches from the back, then requires the next newline to be the final character, so the
    // summary is the last line whatever the play-through logged before it.
    const size_t last = a.out.rfind("summary: level ");
    ASSERT_NE(last, std::string::npos) << a.out;
    EXPECT_EQ(a.out.find('\n', last), a.out.size() - 1);
    EXPECT_EQ(app_test::runTriform(args, scratch.dir()).out, a.out);
}

} // namespace
