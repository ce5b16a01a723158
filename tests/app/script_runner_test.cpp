/*
 * Plays short scripts through the script runner in process and compares everything printed with
 * the exact text expected. A recording component logs the input it sees on each frame, and the
 * scene's fields and operations give the scripts something to set, call and probe. The log echo
 * and the probe output share one stream, so the expected strings also fix the order in which
 * things happen. A table of cases at the end checks the frame on which a run stops.
 */
#include "script_runner.h"

#include "host/app.h"
#include "host/reflect.h"
#include "support/world_fixture.h"

#include <sstream>
#include <string>

namespace {

// Logs what it sees of the input each frame and exposes fields and
// operations of every argument kind.
class Recorder : public host::Component {
public:
    int count = 0;
    float speed = 1;
    host::Vec3 offset;
    host::Ref<host::GameObject> target;
    // A static outlives the world of a single test, so the fixture resets it to 0.
    static int shared;

    // The order of these checks is the order of the words in the expected lines. A frame without
    // input logs nothing, which keeps the probe tests' output free of input lines.
    void update() override {
        host::Input& in = world().input();
        std::string seen;
        if (in.getKeyDown(host::Key::Space)) seen += " space-down";
        if (in.getKey(host::Key::Space)) seen += " space-held";
        if (in.getKeyUp(host::Key::Space)) seen += " space-up";
        if (in.getMouseButtonDown(0)) seen += " mouse-down";
        if (in.getMouseButton(0)) seen += " mouse-held";
        if (in.getMouseButtonUp(0)) seen += " mouse-up";
        // Asking whether the axis exists makes a cleared axis vanish from the line instead of
        // showing up as some value.
        if (in.hasAxis("Steer")) seen += " steer=" + host::toText(in.getAxis("Steer"));
        if (!seen.empty()) host::logInfo("input" + seen);
    }
    void add(int n) { count += n; }
    // A null object is a valid argument here and is logged as "nothing".
    void aim(host::GameObject* o) { host::logInfo("aim " + (o ? o->name() : std::string("nothing"))); }
    // Ends the run from inside the game, as opposed to the script's own quit command.
    void quit() { world().app().quit(); }

    // Scripts use these names after the type's, as in "Recorder.count". The static field is
    // addressed without an object, so it can be set before a scene is loaded.
    static void reflect(host::TypeBuilder<Recorder>& t) {
        t.field("count", &Recorder::count)
            .field("speed", &Recorder::speed)
            .field("offset", &Recorder::offset)
            .field("target", &Recorder::target)
            .staticField("shared", &Recorder::shared)
            .op("add", &Recorder::add)
            .op("aim", &Recorder::aim)
            .op("quit", &Recorder::quit);
    }
};
int Recorder::shared = 0;

} // namespace

TRIFORM_COMPONENT(Recorder)

namespace {

// The child is inactive and has a position of its own, so scripts can show that "Rig/Hidden Part"
// is found by path even while it is switched off.
constexpr const char* kScene = R"({"name": "t", "objects": [
    {"name": "Rig", "components": [{"type": "Recorder"}],
     "children": [{"name": "Hidden Part", "active": false, "position": [1, 2, 3]}]}]})";

class ScriptRunnerTest : public ::testing::Test {
protected:
    // Follows the order a run needs: parse, apply the "before" commands, load the scene, then play
    // frames. When applyBefore returns false, as after "before quit", neither the scene nor a
    // frame follows. The result is all that has been printed so far, log lines included.
    std::string run(const std::string& text, app::RunLimits limits = {}) {
        script = app::parseScript(text, "t.txt");
        app::ScriptRunner runner(context.engine(), script, out);
        if (runner.applyBefore()) {
            context.load(kScene);
            runner.run(limits);
        }
        return out.str();
    }
    int frames() { return context.world().time().frameCount(); }

    // Declared ahead of the context, which keeps a pointer to it: members are destroyed in reverse
    // order, so the stream outlives its user.
    std::ostringstream out;
    // Ten frames a second make a frame 0.1 s long, which the times in the expected lines rely on.
    testing_support::TestContext context{
        {.frameRate = 10, .logEcho = &out, .resets = {[] { Recorder::shared = 0; }}}};
    app::Script script;
};

TEST_F(ScriptRunnerTest, PressIsDownOneFrameAndUpTheNext) {
    // The stamp holds the frame number and the game time with that frame's length added, so frame
    // 2 reads 0.200. The press lasts for frame 2 alone, and its release is seen on frame 3.
    EXPECT_EQ(run("frame 2 press Space\nframe 4 probe Recorder.shared\n"),
              "[2 0.200] input space-down space-held\n"
              "[3 0.300] input space-up\n"
              "probe Recorder.shared = 0\n");
    // The run ends with the frame on which the last command was applied.
    EXPECT_EQ(frames(), 4);
}

// Recorded play: keys and buttons held until their release lines, axes set
// until changed or cleared, and each frame as long as it was live.
TEST_F(ScriptRunnerTest, RecordedLinesHoldUntilReleasedAndSetFrameLengths) {
    // The length applies to its own frame: 0.1 + 0.25 gives 0.350 on frame 2, and frame 3 is back
    // to 0.1 s, giving 0.450. A release line takes effect on the frame it names, unlike a press,
    // whose release comes a frame later.
    EXPECT_EQ(run("frame 2 down Space\n"
                  "frame 2 mouse 0 down\n"
                  "frame 2 length 0.25\n"
                  "frame 3 axis Steer 0.25\n"
                  "frame 4 mouse 0 release\n"
                  "frame 5 release Space\n"
                  "frame 5 axis Steer clear\n"
                  "frame 6 length 0.01\n"),
              "[2 0.350] input space-down space-held mouse-down mouse-held\n"
              "[3 0.450] input space-held mouse-held steer=0.25\n"
              "[4 0.550] input space-held mouse-up steer=0.25\n"
              "[5 0.650] input space-up\n");
    EXPECT_NEAR(context.world().time().realTime(), 0.66, 1e-6) << "frame 6 lasted 0.01 s";
    EXPECT_EQ(frames(), 6);
}

TEST_F(ScriptRunnerTest, HoldsAndAxesLastTheirSecondsOfUnscaledTime) {
    // At half speed the stamps move by 0.05 a frame while the script's seconds still count 0.1 a
    // frame.
    context.world().time().setTimeScale(0.5f);
    // Frame 2 starts at 0.1 s unscaled. The key held for 0.2 s is thus up at 0.3 s, on frame 4,
    // and the button held for 0.1 s on frame 3. The axis set at 0 for 0.2 s covers frames 1 and 2.
    EXPECT_EQ(run("at 0.1 hold Space 0.2\n"
                  "at 0.1 mouse 0 hold 0.1\n"
                  "at 0 axis Steer 0.5 0.2\n"
                  "frame 5 quit\n"),
              "[1 0.050] input steer=0.5\n"
              "[2 0.100] input space-down space-held mouse-down mouse-held steer=0.5\n"
              "[3 0.150] input space-held mouse-up\n"
              "[4 0.200] input space-up\n");
    // quit ends the run before its frame.
    EXPECT_EQ(frames(), 4);
}

TEST_F(ScriptRunnerTest, ReleaseEndsAHoldEarly) {
    // The key comes up on frame 2 although 10 s were asked for, and the leftover hold neither
    // presses it again nor keeps the run going past frame 3.
    EXPECT_EQ(run("frame 1 hold Space 10\nframe 2 release Space\nframe 3 mouse 0 press\n"),
              "[1 0.100] input space-down space-held\n"
              "[2 0.200] input space-up\n"
              "[3 0.300] input mouse-down mouse-held\n");
}

TEST_F(ScriptRunnerTest, SetCallAndProbeThroughTheRegistry) {
    // Commands are applied before their frame's clock moves on, so the call on frame 1 logs with
    // the stamp of frame 0. A path given as an argument becomes an object reference, which prints
    // as the object's bare name, and "null" clears it. The static set before loading keeps its 4
    // through the load.
    EXPECT_EQ(run("before set Recorder.shared 4\n"
                  "frame 1 set Rig Recorder.offset 1,2,3\n"
                  "frame 1 set Rig Recorder.target \"Rig/Hidden Part\"\n"
                  "frame 1 call Rig Recorder.add 5\n"
                  "frame 1 call Rig Recorder.aim \"Rig/Hidden Part\"\n"
                  "frame 2 probe Rig Recorder.count\n"
                  "frame 2 probe Rig Recorder.offset\n"
                  "frame 2 probe Rig Recorder.target\n"
                  "frame 2 probe Recorder.shared\n"
                  "frame 2 probe active \"Rig/Hidden Part\"\n"
                  "frame 2 probe position \"Rig/Hidden Part\"\n"
                  "frame 2 set Rig Recorder.target null\n"
                  "frame 2 probe Rig Recorder.target\n"),
              "[0 0.000] aim Hidden Part\n"
              "probe Rig Recorder.count = 5\n"
              "probe Rig Recorder.offset = (1, 2, 3)\n"
              "probe Rig Recorder.target = Hidden Part\n"
              "probe Recorder.shared = 4\n"
              "probe active \"Rig/Hidden Part\" = false\n"
              "probe position \"Rig/Hidden Part\" = (1, 2, 3)\n"
              "probe Rig Recorder.target = null\n");
}

TEST_F(ScriptRunnerTest, MissesAreErrorLinesAndTheRunGoesOn) {
    // Each miss names its line in the script, counted from 1, and changes nothing, so the count is
    // still 0 when the last command reads it. A missing component gives the same message whether
    // it is asked for by a probe word or by type and field.
    EXPECT_EQ(run("frame 1 call Ghost Recorder.add 1\n"
                  "frame 1 probe text Rig\n"
                  "frame 1 set Rig Recorder.target Ghost\n"
                  "frame 1 click Rig\n"
                  "frame 1 probe Rig Text.text\n"
                  "frame 2 probe Rig Recorder.count\n"),
              "[0 0.000] error: script line 1: no object \"Ghost\"\n"
              "[0 0.000] error: script line 2: no Text on \"Rig\"\n"
              "[0 0.000] error: script line 3: no object \"Ghost\"\n"
              "[0 0.000] error: script line 4: no Button on \"Rig\"\n"
              "[0 0.000] error: script line 5: no Text on \"Rig\"\n"
              "probe Rig Recorder.count = 0\n");
}

TEST_F(ScriptRunnerTest, SettingsKeepTheirTypes) {
    // The value's spelling picks its type: 12 is stored as a whole number, 0.5 as a fraction and
    // Ann as text. A key that was not set prints null rather than an error.
    EXPECT_EQ(run("before setting coins 12\nbefore setting rate 0.5\nbefore setting name Ann\n"
                  "before probe setting coins\nbefore probe setting rate\nbefore probe setting name\n"
                  "before probe setting missing\n"),
              "probe setting coins = 12\nprobe setting rate = 0.5\nprobe setting name = Ann\n"
              "probe setting missing = null\n");
    // Reading it back as an int shows that the type was kept in the store and not just in the
    // printed form.
    EXPECT_EQ(context.engine().settings().getInt("coins"), 12);
}

struct EndCase {
    // Also the suffix of the test's name, for which GoogleTest wants unique names of letters,
    // digits and underscores.
    const char* name;
    const char* script;
    // The frame limit comes first and the seconds second; an empty one does not end the run.
    app::RunLimits limits;
    int frames;
    // GoogleTest picks this up to show the case's name in messages instead of the struct's raw
    // bytes.
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptRunnerEnds : public ScriptRunnerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ScriptRunnerEnds, AfterTheRightFrame) {
    run(GetParam().script, GetParam().limits);
    EXPECT_EQ(frames(), GetParam().frames);
}

// At 0.25 s the third frame, begun at 0.2, is too early, so the command waits for the fourth at
// 0.3. An empty script limited to 0.5 s plays 5 frames, where one with no limit plays a single
// frame. A quit called by the game lets frame 3 finish and count, whereas the script's quit ends
// the run ahead of its frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRunnerEnds,
    ::testing::Values(EndCase{"NoTimedCommandsRunsOneFrame", "before setting a 1\n", {}, 1},
                      // 10 frames a second: the frame starting at 1.0 s is the 11th.
                      EndCase{"AtTimeIsTheFirstFrameAtOrAfterIt", "at 1 probe Recorder.shared\n", {}, 11},
                      EndCase{"AtTimeBetweenFrames", "at 0.25 probe Recorder.shared\n", {}, 4},
                      EndCase{
                          "FramesLimitWinsOverLaterCommands", "frame 50 probe Recorder.shared\n", {7, {}}, 7},
                      EndCase{"SecondsLimitIsUnscaled", "", {{}, 0.5}, 5},
                      EndCase{"GameQuitEndsTheRun", "frame 3 call Rig Recorder.quit\n", {100, {}}, 3},
                      EndCase{"QuitBeforeLoadRunsNothing", "before quit\nframe 9 quit\n", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
