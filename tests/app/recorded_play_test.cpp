// Play recorded as a person plays it (input fed through the run, frames of
// the length real time gives them), replayed from the script it wrote: the
// same log and the same state.
#include "frame_pacer.h"
#include "run.h"

#include "host/game_object.h"
#include "host/reflect.h"
#include "host/transform.h"
#include "host/ui.h"
#include "support/scene_run.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace {

// Plays a live run by hand while it records, turns the recording into a script, and plays that
// script in a second run whose log must match character for character. The script ends with probe
// lines, so the expected text is the live log plus the answers worked out here from the live
// world. Those answers and the frame count are read before the live run goes out of scope, which
// happens before the replay is built. The last test skips the replay and checks only that typed
// text survives being written and parsed.
constexpr int kWidth = 640, kHeight = 360;

app::SessionOptions gamePlay() { return testing_support::sceneRun("GamePlay"); }

// Takes the first widget of that name in a 640 by 360 view, so the point fits touches on that size
// only. A missing name fails the test but does not stop it: the caller goes on with a default
// point.
host::Vec2 centreOf(app::Run& run, const std::string& name) {
    for (const host::ViewWidget& w : run.view(kWidth, kHeight).widgets)
        if (w.name == name) return w.rect.center();
    ADD_FAILURE() << "no widget " << name;
    return {};
}

// Goes by type and field name through reflection. No lookup is checked for null, so the object,
// its component and the field must all exist in the scene.
std::string controlMode(host::World& w) {
    const host::TypeInfo* kind = host::findType("VehicleGameControl");
    const host::Component* c = w.findPath("Game Control")->getComponent(*kind);
    return host::toText(kind->field("controlMode")->get(c));
}

// Probed after the last frame: what the script asks and what the live world answers.
const char* const kProbes = "probe position Player\n"
                            "probe text \"Canvas/Score Text\"\n"
                            "probe text \"Canvas/Timer/Timer Text\"\n"
                            "probe \"Game Control\" VehicleGameControl.controlMode\n";

// Has to give the lines in the order of kProbes and in the very form the replay logs them, because
// the two logs are compared as whole strings. A probe added there needs its line here.
std::string answers(host::World& w) {
    const auto text = [&](const char* path) { return w.findPath(path)->getComponent<host::Text>()->text; };
    return "probe position Player = " + host::toText(w.findPath("Player")->transform().position()) + "\n" +
           "probe text \"Canvas/Score Text\" = " + text("Canvas/Score Text") + "\n" +
           "probe text \"Canvas/Timer/Timer Text\" = " + text("Canvas/Timer/Timer Text") + "\n" +
           "probe \"Game Control\" VehicleGameControl.controlMode = " + controlMode(w) + "\n";
}

std::string bulletText(host::World& w) {
    const host::TypeInfo* kind = host::findType("Fire");
    return host::toText(kind->field("bullet")->get(w.findPath("Fire Manager")->getComponent(*kind)));
}

// The probes and the end come at the start of the frame after the last, before it runs.
std::string withEnd(std::string script, int frames, const std::string& probes) {
    // With 100 frames, each probe line becomes "frame 101 probe ..." and the script closes with
    // "frame 101 quit". The quit is added last so that the probes of the same frame come before
    // it.
    std::istringstream lines(probes);
    for (std::string line; std::getline(lines, line);)
        script += "frame " + std::to_string(frames + 1) + " " + line + "\n";
    return script + "frame " + std::to_string(frames + 1) + " quit\n";
}

TEST(RecordedPlay, ReplaysToTheSameLogAndProbesAsTheLiveRun) {
    std::ostringstream liveLog, recording;
    std::string expected;
    int frames = 0;
    {
        app::Run live(gamePlay(), app::Script{}, liveLog, true);
        ASSERT_TRUE(live.started());
        // Recording starts before the first step, so the script covers the run from frame 1.
        live.record(recording);
        app::RunInput& in = live.input();
        // Without arguments the pacer is not given the test's own clock, unlike in the pacer's
        // tests; waiting on it after each step spaces the frames as real play would.
        app::FramePacer pacer;
        host::Vec2 missile;
        host::Vec3 start;
        // As the window does: input between frames, the frame, its view.
        for (int frame = 1; frame <= 100; ++frame) {
            switch (frame) {
            case 3:
                // Found once here and kept, since the press and the release much later must land
                // on the same point.
                missile = centreOf(live, "Missile");
                in.setMousePosition({200, 100});
                in.setAxis("Mouse X", 0.3f);
                break;
            case 4:
                // Puts the axis back to zero, so the turn of 0.3 is not left in place for the rest
                // of the run.
                in.setAxis("Mouse X", 0);
                break;
            case 10:
                // Taken before the key goes down, so the distance checked at the end is what the
                // walk added.
                start = live.world().findPath("Player")->transform().position();
                live.controls().keyUsed(host::Key::UpArrow);
                in.keyDown(host::Key::UpArrow);
                break;
            case 50:
                in.keyUp(host::Key::UpArrow);
                // Down and up with no step between them: the recording must keep a key press that
                // begins and ends between two frames.
                in.keyDown(host::Key::Q);
                in.keyUp(host::Key::Q);
                break;
            case 60:
                // The screen counts as used only if the touch was taken and the pointer is really
                // pressed. The release comes two frames later, so frames 60 and 61 run with the
                // finger down.
                if (live.touch(missile.x, missile.y, true, true) && live.pointer().pressed())
                    live.controls().screenUsed();
                break;
            case 62:
                live.touch(missile.x, missile.y, false, false);
                break;
            default:
                break;
            }
            live.step();
            live.view(kWidth, kHeight);
            pacer.wait(100);
        }
        frames = live.world().time().frameCount();
        // The log comes first and the answers after it, as in the replay, where the probes run
        // once the last frame is done.
        expected = liveLog.str() + answers(live.world());
        EXPECT_GT((live.world().findPath("Player")->transform().position() - start).magnitude(), 0.2f)
            << "the keys walked the robot";
    }
    const std::string script = withEnd(recording.str(), frames, kProbes);
    // These two checks keep the test honest: the recording must hold frame lengths and a finger
    // number, or the replay would not exercise them and the replacement below would change
    // nothing.
    EXPECT_NE(script.find(" length "), std::string::npos);
    EXPECT_NE(script.find("touch 0 press"), std::string::npos);
    // As the build before fingers were told apart wrote it: the same run.
    const std::string oneFinger = std::regex_replace(script, std::regex(" touch 0 "), " touch ");
    for (const std::string& s : {script, oneFinger}) {
        std::ostringstream replayed;
        app::Run replay(gamePlay(), app::parseScript(s, "recorded.txt"), replayed);
        replay.play({});
        EXPECT_EQ(replayed.str(), expected);
        // The quit stands on the frame after the last, and that frame must not be counted: a live
        // run of 100 frames replays as 100.
        EXPECT_EQ(replay.world().time().frameCount(), frames);
    }
}

// A thumb on the stick all along while another finger presses Fire and Missile: the replay must
// keep the stick held through the other finger's presses, as the live run did.
TEST(RecordedPlay, TwoFingersReplayToTheSameFrames) {
    std::ostringstream liveLog, recording;
    std::string expected;
    int frames = 0;
    {
        app::Run live(gamePlay(), app::Script{}, liveLog);
        ASSERT_TRUE(live.started());
        live.record(recording);
        // All three points are looked up before the first step and used for the whole run.
        const host::Vec2 stick = centreOf(live, "Joystick"), fire = centreOf(live, "Fire"),
                         missile = centreOf(live, "Missile");
        const host::Vec3 start = live.world().findPath("Player")->transform().position();
        const auto shots = [&] { return bulletText(live.world()); };
        std::string before;
        // The loading cover over the level goes after 2 s.
        for (int frame = 1; frame <= 220; ++frame) {
            // At 60 frames a second the 2 s of cover take 120 frames, so a press at 130 reaches
            // the stick itself.
            if (frame == 130 && live.touch(stick.x, stick.y, true, true, 0) && live.pointer().pressed(0))
                live.controls().screenUsed();
            // From frame 131 to 209 finger 0 stays down 30 pixels above the stick's centre, which
            // is what pushes the stick.
            if (frame > 130 && frame < 210) live.touch(stick.x, stick.y - 30, false, true, 0);
            if (frame == 150) {
                // The shot is compared before any step, so the click must take effect within the
                // touch calls themselves.
                before = shots();
                live.touch(fire.x, fire.y, true, true, 1);
                live.touch(fire.x, fire.y, false, false, 1);
                EXPECT_NE(shots(), before) << "Fire clicked with the stick held";
            }
            // This press stays down for four frames, 170 to 173, unlike the one on Fire, which
            // ends before a frame runs.
            if (frame == 170) live.touch(missile.x, missile.y, true, true, 1);
            if (frame == 174) live.touch(missile.x, missile.y, false, false, 1);
            if (frame == 210) live.touch(stick.x, stick.y - 30, false, false, 0);
            live.step();
            live.view(kWidth, kHeight);
        }
        frames = live.world().time().frameCount();
        // The extra answer goes last because its probe is added after those of kProbes.
        expected = liveLog.str() + answers(live.world()) +
                   "probe \"Fire Manager\" Fire.bullet = " + bulletText(live.world()) + "\n";
        EXPECT_GT((live.world().findPath("Player")->transform().position() - start).magnitude(), 0.5f)
            << "the stick walked the robot";
    }
    const std::string script =
        withEnd(recording.str(), frames, std::string(kProbes) + "probe \"Fire Manager\" Fire.bullet\n");
    // Makes sure the second finger was recorded under its own number.
    EXPECT_NE(script.find("touch 1 press"), std::string::npos);
    std::ostringstream replayed;
    app::Run replay(gamePlay(), app::parseScript(script, "recorded.txt"), replayed);
    replay.play({});
    EXPECT_EQ(replayed.str(), expected);
}

// A quoted word cannot hold a double quote, so typing one is written as its code point.
TEST(RecordedPlay, TypingIsWrittenSoThatItReadsBackTheSame) {
    std::ostringstream log, recording;
    // The run is never stepped, so everything typed belongs to frame 1.
    app::Run run(gamePlay(), app::Script{}, log, true);
    run.record(recording);
    run.type("say \"hi\", #1");
    run.erase();
    run.submit();
    const app::Script s = app::parseScript(recording.str(), "typed.txt");
    std::string typed;
    for (const app::Command& c : s.commands) {
        EXPECT_EQ(c.frame, 1);
        // The text may be spread over several commands because of its quotes, so the pieces are
        // joined before comparing.
        if (c.op == app::Op::Type) typed += c.name;
    }
    EXPECT_EQ(typed, "say \"hi\", #1");
    // Guards the index of the last but one command below.
    ASSERT_GE(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[s.commands.size() - 2].op, app::Op::Erase);
    EXPECT_EQ(s.commands.back().op, app::Op::Submit);
}

} // namespace
