/*
 * Checks the script commands that read game state, from parsing through to printed output. Some
 * tests write a script to a scratch directory, run the program on GamePlay with it and search the
 * captured output line by line. One plays a tiny scene in process, where a registered component
 * stands in for the game's pause panels, and one stops at the parser. Expected text is matched by
 * its wording, so a change to a probe's output format shows up here.
 */
#include "triform_process.h"

#include "script.h"
#include "support/script_run.h"

#include "host/reflect.h"
#include "host/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Pauses as the game's panels do: time scale and master volume to 0.
class Pauser : public host::Component {
public:
    void pause() {
        world().time().setTimeScale(0);
        world().audio().setMasterVolume(0);
    }
    // Scripts reach the method by this name, as in "call P Pauser.pause".
    static void reflect(host::TypeBuilder<Pauser>& t) { t.op("pause", &Pauser::pause); }
};

} // namespace

TRIFORM_COMPONENT(Pauser)

namespace {

using app_test::Outcome;

// The source directory is fixed at build time, so the content is found although the program is
// given the scratch directory to run in.
std::filesystem::path content() { return std::filesystem::path(TRIFORM_SOURCE_DIR) / "content"; }

// Writes the script to a file, since the program takes a path, and appends the extra arguments
// after the fixed ones. The outcome carries the exit status and both output streams, which the
// tests print on failure.
Outcome runGamePlay(const app_test::Scratch& scratch, const std::string& script,
                    std::vector<std::string> extra = {}) {
    app_test::writeFile(scratch / "script.txt", script);
    std::vector<std::string> args{
        "run",       "GamePlay",         "--script",   (scratch / "script.txt").string(),
        "--content", content().string(), "--settings", ":memory:"};
    args.insert(args.end(), extra.begin(), extra.end());
    return app_test::runTriform(args, scratch.dir());
}

// Returns the lines that contain the given part, without their newlines and in their order in the
// text. Empty text gives no lines.
std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from < text.size()) {
        size_t nl = text.find('\n', from);
        // A last line without a newline still counts. For "a\nb" the second pass finds none, takes
        // nl as 3 and cuts "b"; from then becomes 4 and the loop ends.
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(from, nl - from);
        if (line.find(part) != std::string::npos) out.push_back(line);
        from = nl + 1;
    }
    return out;
}

TEST(ScriptProbes, SeeVelocityAndAnimatorParameters) {
    app_test::Scratch scratch;
    // The axis is held at 1 from 0.5 s for 1.5 s, until 2.0 s, so the probes at 1.5 and 1.8 s see
    // the robot while it is still being driven.
    const Outcome o = runGamePlay(scratch, "at 0.5 axis VerticalJoystick 1 1.5\n"
                                           "at 1.5 probe velocity Player\n"
                                           "at 1.5 probe animator Player Forward\n"
                                           "at 1.5 probe animator Player OnGround\n"
                                           "at 1.8 probe animator Player Nothing\n"
                                           "at 1.8 probe velocity \"Game Manager\"\n");
    // The last two probes fail on purpose, yet the status must be 0: a miss is a printed error,
    // not a failed run.
    ASSERT_EQ(o.status, 0) << o.err;
    const auto velocity = linesWith(o.out, "probe velocity Player = ");
    ASSERT_EQ(velocity.size(), 1u) << o.out;
    EXPECT_NE(velocity[0], "probe velocity Player = (0, 0, 0)") << "the walking robot moves";
    const auto forward = linesWith(o.out, "probe animator Player Forward = ");
    ASSERT_EQ(forward.size(), 1u) << o.out;
    // The number is what follows the last space of the line, so "... Forward = 0.8" yields 0.8.
    EXPECT_GT(std::stof(forward[0].substr(forward[0].rfind(' ') + 1)), 0.1f);
    EXPECT_EQ(linesWith(o.out, "probe animator Player OnGround = true").size(), 1u) << o.out;
    EXPECT_EQ(
        linesWith(o.out, "error: script line 5: no animator parameter \"Nothing\" on \"Player\"").size(), 1u)
        << o.out;
    EXPECT_EQ(linesWith(o.out, "error: script line 6: no Rigidbody on \"Game Manager\"").size(), 1u) << o.out;
}

TEST(ScriptProbes, SoundsAreLoggedOnlyWhenAsked) {
    app_test::Scratch scratch;
    // The walk ends at 3.5 s, before the quit at 4 s, and both runs use the same script so that
    // the flag is their one difference.
    const std::string walk = "at 0.5 axis VerticalJoystick 1 3\nat 4 quit\n";
    const Outcome quiet = runGamePlay(scratch, walk);
    const Outcome loud = runGamePlay(scratch, walk, {"--sounds"});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    ASSERT_EQ(loud.status, 0) << loud.err;
    EXPECT_TRUE(linesWith(quiet.out, "] sound ").empty());
    // The clip's name is left open after "step ", so whichever step clip is played counts.
    const auto steps = linesWith(loud.out, "] sound Player \"step ");
    EXPECT_GE(steps.size(), 1u) << loud.out;
    for (const std::string& line : steps)
        EXPECT_EQ(line.front(), '[') << line;
}

// Commands are taken in script order within a frame, whatever order their
// times were written in, and every one of a large late batch is applied.
TEST(ScriptProbes, ManyLateCommandsAllApplyInScriptOrder) {
    // At 100 frames a second frame 2 starts at 0.01 s, the first start at or after 0.005 s. The
    // even settings therefore fall on frame 2 and the odd ones on frame 3.
    std::string script;
    for (int i = 0; i < 2000; ++i)
        script += (i % 2 ? "frame 3" : "at 0.005") + std::string(" setting k") + std::to_string(i) + " " +
                  std::to_string(i) + "\n";
    script += "frame 3 probe setting k1999\nframe 2 probe setting k0\nframe 2 probe setting k1\n";
    app_test::Scratch scratch;
    const Outcome o = runGamePlay(scratch, script, {"--fps", "100"});
    ASSERT_EQ(o.status, 0) << o.err;
    // On frame 2 k0 is set but k1 is still due on frame 3, hence null. These probes are written
    // last in the script and still run before the frame 3 commands above them.
    EXPECT_NE(o.out.find("probe setting k0 = 0\nprobe setting k1 = null\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("probe setting k1999 = 1999\n"), std::string::npos) << o.out;
}

TEST(ScriptProbes, SeeTimeScaleAndVolume) {
    testing_support::ScriptRun run;
    // The last probes sit on frame 3 although the scale is 0 by then, which shows that script
    // frames go on while game time stands still.
    const std::string printed =
        run.play("frame 1 probe timescale\nframe 1 probe volume\n"
                 "frame 2 call P Pauser.pause\n"
                 "frame 3 probe timescale\nframe 3 probe volume\n",
                 R"({"name": "t", "objects": [{"name": "P", "components": [{"type": "Pauser"}]}]})");
    EXPECT_EQ(printed, "probe timescale = 1\nprobe volume = 1\nprobe timescale = 0\nprobe volume = 0\n");
}

TEST(ScriptProbes, NewProbeWordsParse) {
    const app::Script s =
        app::parseScript("before probe timescale\nbefore probe volume\n"
                         "frame 1 probe velocity \"A B\"\nframe 1 probe animator Player Forward\n",
                         "t.txt");
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[0].op, app::Op::ProbeTimeScale);
    EXPECT_EQ(s.commands[1].op, app::Op::ProbeVolume);
    EXPECT_EQ(s.commands[2].op, app::Op::ProbeVelocity);
    // Quotes keep a name with a space together as one word, and they are not part of the name.
    EXPECT_EQ(s.commands[2].object, "A B");
    EXPECT_EQ(s.commands[3].op, app::Op::ProbeAnimator);
    EXPECT_EQ(s.commands[3].name, "Forward");
    // A missing parameter name is refused while parsing, before a run could start.
    EXPECT_THROW(app::parseScript("frame 1 probe animator Player\n", "t.txt"), app::ScriptError);
}

} // namespace
