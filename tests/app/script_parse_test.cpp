/*
 * Feeds script text straight to parseScript, without starting the program, and checks the commands
 * it returns or the ScriptError it throws. Each command carries its source line, a time prefix, an
 * operation and the fields that operation uses. Component, field, operation and key names as well
 * as value ranges are checked while parsing, so a bad script fails before anything runs. Error
 * texts are compared in full, so rewording a message in the parser means changing the table here.
 */
#include "script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app::Op;
using app::When;

TEST(ScriptParse, ReadsPrefixesCommandsAndComments) {
    const app::Script s = app::parseScript("# a comment\n"
                                           "\n"
                                           "before setting coins 10   # trailing comment\n"
                                           "at 1.5 hold LeftShift 0.25\n"
                                           "frame 3 mouse 1 hold 2\n"
                                           "at 0 axis \"Mouse X\" -0.5 1\n"
                                           "frame 2 set \"Canvas/Score Text\" Text.text \"two words\"\n"
                                           "frame 2 set Canvas Text.color (1, 0.5, 0)\n"
                                           "at 2 call Panel Button.click\n"
                                           "at 2 probe  \"Canvas/Score Text\" Text.fontSize\n",
                                           "t.txt");
    // An ASSERT, because the indexing below would run past the end if commands were missing.
    ASSERT_EQ(s.commands.size(), 8u);
    const app::Command& setting = s.commands[0];
    EXPECT_EQ(setting.line, 3);
    EXPECT_EQ(setting.when, When::Before);
    EXPECT_EQ(setting.op, Op::Setting);
    EXPECT_EQ(setting.setting.as<int>(), 10);

    const app::Command& hold = s.commands[1];
    EXPECT_EQ(hold.when, When::At);
    EXPECT_DOUBLE_EQ(hold.at, 1.5);
    EXPECT_EQ(hold.key, host::Key::LeftShift);
    EXPECT_FLOAT_EQ(hold.seconds, 0.25f);

    EXPECT_EQ(s.commands[2].when, When::Frame);
    EXPECT_EQ(s.commands[2].frame, 3);
    EXPECT_EQ(s.commands[2].op, Op::MouseHold);
    EXPECT_EQ(s.commands[2].mouse, 1);

    EXPECT_EQ(s.commands[3].name, "Mouse X");
    EXPECT_FLOAT_EQ(s.commands[3].amount, -0.5f);

    EXPECT_EQ(s.commands[4].object, "Canvas/Score Text");
    EXPECT_EQ(s.commands[4].value.literal.as<std::string>(), "two words");
    // Brackets hold the value together although it contains spaces. Only three numbers are
    // written, so alpha takes its default of 1.
    const host::Color c = s.commands[5].value.literal.as<host::Color>();
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);

    // The operation is looked up during parsing and is reached through a pointer. hasValue tells a
    // call without an argument from one that has an argument.
    EXPECT_EQ(s.commands[6].operation->name, "click");
    EXPECT_FALSE(s.commands[6].hasValue);
    // A probe echoes what was written after "probe", spacing and quotes included.
    EXPECT_EQ(s.commands[7].op, Op::ProbeField);
    // The two spaces after "probe" in the script are not kept: the echoed text starts at the first
    // word.
    EXPECT_EQ(s.commands[7].probe, "\"Canvas/Score Text\" Text.fontSize");
}

// The word after "probe" selects the form: setting, active, position and text are keywords, and
// anything else is read as a field. Reading a setting needs no scene, so it is allowed with
// "before".
TEST(ScriptParse, TellsProbeFormsApart) {
    const app::Script s = app::parseScript("before probe setting lock\n"
                                           "frame 1 probe active Panel\n"
                                           "frame 1 probe position \"Panel/Inner\"\n"
                                           "frame 1 probe text Label\n"
                                           "frame 1 probe \"text\" Text.text\n",
                                           "t.txt");
    ASSERT_EQ(s.commands.size(), 5u);
    EXPECT_EQ(s.commands[0].op, Op::ProbeSetting);
    EXPECT_EQ(s.commands[0].name, "lock");
    EXPECT_EQ(s.commands[1].op, Op::ProbeActive);
    EXPECT_EQ(s.commands[2].op, Op::ProbePosition);
    EXPECT_EQ(s.commands[2].object, "Panel/Inner");
    EXPECT_EQ(s.commands[3].op, Op::ProbeText);
    // A quoted first word is an object, even when it reads like a keyword.
    EXPECT_EQ(s.commands[4].op, Op::ProbeField);
    EXPECT_EQ(s.commands[4].object, "text");
}

// The lines recorded play is written in.
TEST(ScriptParse, ReadsRecordedPlay) {
    const app::Script s = app::parseScript("frame 1 screen 640 360\n"
                                           "frame 2 down UpArrow\n"
                                           "frame 2 mouse 1 down\n"
                                           "frame 3 axis \"Mouse X\" clear\n"
                                           "frame 3 touch press 10.5 20\n"
                                           "frame 4 touch 2 drag 11 21\n"
                                           "frame 5 touch 9 release 12 22\n"
                                           "frame 5 length 0.019995593\n"
                                           "frame 6 type \"a b\"\n"
                                           "frame 6 type U+22\n"
                                           "frame 6 type U+e9\n"
                                           "frame 6 erase\n"
                                           "frame 6 submit\n",
                                           "rec.txt");
    // Every line here is a command, so index i belongs to script line i + 1 and the checks below
    // go by index.
    ASSERT_EQ(s.commands.size(), 13u);
    EXPECT_EQ(s.commands[0].op, Op::Screen);
    EXPECT_EQ(s.commands[0].point.x, 640);
    EXPECT_EQ(s.commands[0].point.y, 360);
    EXPECT_EQ(s.commands[1].op, Op::Down);
    EXPECT_EQ(s.commands[1].key, host::Key::UpArrow);
    EXPECT_EQ(s.commands[2].op, Op::MouseDown);
    EXPECT_EQ(s.commands[2].mouse, 1);
    EXPECT_EQ(s.commands[3].op, Op::ClearAxis);
    EXPECT_EQ(s.commands[3].name, "Mouse X");
    const char* touches[] = {"press", "drag", "release"};
    // The three touch lines are commands 4 to 6. Their y values are 20, 21 and 22, so each equals
    // 20 + i.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.commands[4 + i].op, Op::Touch);
        EXPECT_EQ(s.commands[4 + i].name, touches[i]);
        EXPECT_EQ(s.commands[4 + i].point.y, 20 + i);
    }
    EXPECT_EQ(s.commands[4].finger, 0) << "a line that names no finger is the first finger's";
    EXPECT_EQ(s.commands[5].finger, 2);
    EXPECT_EQ(s.commands[6].finger, 9);
    EXPECT_EQ(s.commands[4].point.x, 10.5f);
    EXPECT_EQ(s.commands[7].op, Op::FrameLength);
    // Compared with EXPECT_EQ because EXPECT_FLOAT_EQ accepts values up to 4 units in the last
    // place apart, and a recorded frame length must come back exactly.
    EXPECT_EQ(s.commands[7].seconds, 0.019995593f) << "read back to the same float";
    EXPECT_EQ(s.commands[8].op, Op::Type);
    EXPECT_EQ(s.commands[8].name, "a b");
    // The code point form can express a quote character, which would otherwise end the quoted
    // text.
    EXPECT_EQ(s.commands[9].name, "\"");
    // Typed text is stored as UTF-8. U+E9 needs two bytes: its upper bits 00011 go into 110xxxxx,
    // giving C3, and its lower six bits 101001 go into 10xxxxxx, giving A9.
    EXPECT_EQ(s.commands[10].name, "\xC3\xA9");
    EXPECT_EQ(s.commands[11].op, Op::Erase);
    EXPECT_EQ(s.commands[12].op, Op::Submit);
    // Touch lines make touches() true, while a script that uses just the mouse leaves it false.
    EXPECT_TRUE(s.touches());
    EXPECT_FALSE(app::parseScript("frame 1 mouse 0 press\n", "t.txt").touches());
}

// An unquoted value becomes an integer if it reads as one, otherwise a float, otherwise text: 7,
// 2.5 and hello take one step each.
TEST(ScriptParse, SettingValuesTakeTheNarrowestType) {
    const app::Script s =
        app::parseScript("before setting a 7\nbefore setting b 2.5\nbefore setting c hello\n"
                         "before setting d \"12\"\n",
                         "t.txt");
    EXPECT_TRUE(s.commands[0].setting.is<int>());
    EXPECT_TRUE(s.commands[1].setting.is<float>());
    EXPECT_EQ(s.commands[2].setting.as<std::string>(), "hello");
    // Quotes keep a number as text.
    EXPECT_EQ(s.commands[3].setting.as<std::string>(), "12");
}

// One faulty script line and the message it must produce.
struct BadLine {
    const char* line;
    const char* message; // expected after "bad.txt:2: "
    // GoogleTest shows the script line itself when a case fails, in place of the two pointers.
    friend void PrintTo(const BadLine& b, std::ostream* os) { *os << b.line; }
};

TEST(ScriptParse, TheFirstLineMayNameTheScene) {
    EXPECT_EQ(app::parseScript("# scene: Hero Park  \r\nat 1 quit\n", "t.txt").scene, "Hero Park");
    EXPECT_EQ(app::parseScript("#scene: Outpost\n", "t.txt").scene, std::nullopt);
    EXPECT_EQ(app::parseScript("\n# scene: Outpost\n", "t.txt").scene, std::nullopt);
    EXPECT_EQ(app::parseScript("", "t.txt").scene, std::nullopt);
    // A mark with nothing after it is an error and not the same as having no mark, so a forgotten
    // name cannot silently start the default scene.
    try {
        app::parseScript("# scene:  \n", "t.txt");
        FAIL() << "accepted a scene line without a name";
    } catch (const app::ScriptError& e) {
        EXPECT_STREQ(e.what(), "t.txt:1: \"# scene:\" needs a scene name");
    }
}

class ScriptParseErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptParseErrors, NameFileLineAndFault) {
    const std::string text = std::string("before quit\n") + GetParam().line + "\n";
    try {
        app::parseScript(text, "bad.txt");
        // Reached only if parseScript returns normally. The message then names the line that was
        // wrongly accepted.
        FAIL() << "accepted: " << GetParam().line;
    } catch (const app::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("bad.txt:2: ") + GetParam().message);
    }
}

// No name generator is given, so the cases are numbered by position and inserting a row renumbers
// those after it. The numeric rows cover two separate checks. inf, nan and 1e999 are refused as
// not being numbers, while 1e38 parses and then fails the field's range. "(above 0)" marks a range
// whose lower end is itself excluded, so 0 fails although the range is written 0..1000. The
// "before" rows at the end refuse scene objects, since no scene is loaded at that time.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParseErrors,
    ::testing::Values(
        BadLine{"at 1 jump", "unknown command \"jump\""},
        BadLine{"press Space", "expected a time prefix (before, at T or frame N), not \"press\""},
        BadLine{"at soon press Space", "the time must be a number, not \"soon\""},
        BadLine{"at -1 press Space", "a time must not be negative"},
        BadLine{"frame 0 quit", "a frame number is an integer from 1, not \"0\""},
        BadLine{"frame 1.5 quit", "a frame number is an integer from 1, not \"1.5\""},
        BadLine{"at 1 press Spacebar", "unknown key \"Spacebar\""},
        BadLine{"at 1 hold Space", "missing seconds"},
        BadLine{"at 1 hold Space -2", "a duration must not be negative"},
        BadLine{"at 1 mouse 3 press", "a mouse button is 0, 1 or 2, not \"3\""},
        BadLine{"at 1 mouse 0 tap", "a mouse action is press, hold, down or release, not \"tap\""},
        BadLine{"before length 0.02", "a frame length belongs to a frame: use \"frame N length S\""},
        BadLine{"frame 2 length 0", "a frame length must be positive"},
        BadLine{"frame 2 length soon", "the frame length must be a number, not \"soon\""},
        BadLine{"frame 2 touch tap 1 2", "a touch is a press, drag or release, not \"tap\""},
        BadLine{"frame 2 touch press 1", "missing touch y"},
        BadLine{"frame 2 touch 10 press 1 2", "a finger is a number from 0 to 9, not \"10\""},
        BadLine{"frame 2 touch -1 press 1 2", "a finger is a number from 0 to 9, not \"-1\""},
        BadLine{"frame 2 touch 1 tap 1 2", "a touch is a press, drag or release, not \"tap\""},
        BadLine{"frame 2 touch 1", "missing touch action (press, drag or release)"},
        BadLine{"before screen 0 720", "a screen is at least one pixel each way"},
        BadLine{"frame 2 down", "missing key name"},
        BadLine{"frame 2 type hello",
                "typed text is quoted, or a code point in hexadecimal such as U+22, not \"hello\""},
        BadLine{"frame 2 type U+110000",
                "typed text is quoted, or a code point in hexadecimal such as U+22, not \"U+110000\""},
        BadLine{"at 1 axis Horizontal left", "the axis value must be a number, not \"left\""},
        BadLine{"at 1 call Panel Nope.click", "unknown component kind \"Nope\""},
        BadLine{"at 1 call Panel Button.press", "Button has no operation \"press\""},
        BadLine{"at 1 call Panel Button.click 3", "the operation takes no argument"},
        BadLine{"at 1 set Label Text.size 3", "Text has no field \"size\""},
        BadLine{"at 1 set Label Text.fontSize big", "expected an integer, not \"big\""},
        BadLine{"at 1 set Label Text.color (1, 2)",
                "expected a colour as \"(r, g, b)\" or \"(r, g, b, a)\", not \"(1, 2)\""},
        BadLine{"at 1 set Panel Button.interactable yes", "expected true or false, not \"yes\""},
        BadLine{"at 1 set Panel Button.onClick x", "bindings and lists cannot be set from a script"},
        BadLine{"at 1 set Ball Rigidbody.mass inf", "expected a number, not \"inf\""},
        BadLine{"at 1 set Ball Rigidbody.mass nan", "expected a number, not \"nan\""},
        BadLine{"at 1 set Ball Rigidbody.mass 1e999", "expected a number, not \"1e999\""},
        BadLine{"at 1 set Ball Rigidbody.mass 0", "Rigidbody.mass 0 is outside 1e-06..1e+06"},
        BadLine{"at 1 set Box BoxCollider.size (1, 1e38, 1)", "BoxCollider.size 1e+38 is outside 0..100000"},
        BadLine{"at 1 set Hero HeroCtrl.smoothDistanceSpeed 0",
                "HeroCtrl.smoothDistanceSpeed 0 is outside 0..1000 (above 0)"},
        BadLine{"at 1 set Car CarController.engineForce -1e38",
                "CarController.engineForce -1e+38 is outside 0..10000"},
        BadLine{"at 1 set Text.fontSize 3", "Text.fontSize is not a static field; name an object"},
        BadLine{"at 1 probe Text.text", "Text.text is not a static field; name an object"},
        BadLine{"at 1 probe Label text", "expected Component.member, not \"text\""},
        BadLine{"at 1 click \"Canvas/Panel", "missing closing quote"},
        BadLine{"at 1 set Label Text.color (1, 2, 3", "missing closing bracket"},
        BadLine{"at 1 quit now", "unexpected \"now\""}, BadLine{"at 1 set Label Text.text", "missing value"},
        BadLine{"at 1 load", "missing scene name"},
        BadLine{"before click Play",
                "\"Play\" is a scene object, and no scene is loaded before the first frame; use \"frame 1\""},
        BadLine{"before probe active \"Canvas/Panel\"", "\"Canvas/Panel\" is a scene object, and no scene is "
                                                        "loaded before the first frame; use \"frame 1\""}));

TEST(ScriptParse, LinesEndInLfCrLfOrALoneCr) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const std::string text = std::string("before setting coins 1") + end + end + "at 1 quit" + end;
        const app::Script s = app::parseScript(text, "ends.txt");
        // Prints the code of the ending's first character: 10 for LF, and 13 for both CR LF and a
        // lone CR.
        ASSERT_EQ(s.commands.size(), 2u) << "end " << static_cast<int>(end[0]);
        EXPECT_EQ(s.commands[1].line, 3) << "end " << static_cast<int>(end[0]);
        try {
            app::parseScript(std::string("before quit") + end + "at 1 jump" + end, "ends.txt");
            FAIL() << "accepted";
        } catch (const app::ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), "ends.txt:2: unknown command \"jump\"");
        }
    }
}

} // namespace
