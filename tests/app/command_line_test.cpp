/*
 * Runs the triform program with various arguments and checks its exit status and what it prints on
 * each stream. Bad usage is covered by a parameterized test fed from a table of Usage rows; the
 * help answers have tests of their own. Each test makes its own scratch folder and hands it to the
 * runs. Errors are compared in full, while help texts are searched for a telling part, so their
 * wording can grow without breaking the tests.
 */
#include "triform_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Usage {
    const char* name;
    std::vector<std::string> args;
    const char* message; // stderr, in full
    // GoogleTest finds this overload when it prints a parameter; without it a failing case would
    // be shown as raw bytes.
    friend void PrintTo(const Usage& u, std::ostream* os) { *os << u.name; }
};

class CommandLineErrors : public ::testing::TestWithParam<Usage> {};

// Standard output must stay empty, so that a script reading it can't take an error for a result.
TEST_P(CommandLineErrors, ExitTwoWithOneMessage) {
    app_test::Scratch scratch;
    const app_test::Outcome o = app_test::runTriform(GetParam().args, scratch.dir());
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, GetParam().message);
}

// The lambda at the end turns the row's name into part of the test name, so names must be unique
// and free of spaces and punctuation. Both ways of giving a value are covered, "--frames=x" and
// "--fps 0". MissingScript differs from the other rows: the command line is well formed but the
// file isn't there, so the message starts with the path and has no pointer to the help.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrors,
    ::testing::Values(
        Usage{"NoCommand", {}, "triform: no command given (see triform --help)\n"},
        Usage{"UnknownCommand", {"fly"}, "triform: unknown command \"fly\" (see triform --help)\n"},
        Usage{
            "UnknownOption", {"run", "--fast"}, "triform: unknown option \"--fast\" (see triform --help)\n"},
        Usage{"RunOnlyOption",
              {"demo", "--frames", "3"},
              "triform: unknown option \"--frames\" (see triform --help)\n"},
        Usage{"MissingValue", {"run", "--seed"}, "triform: --seed needs a value (see triform --help)\n"},
        Usage{"BadFrames",
              {"run", "--frames=x"},
              "triform: --frames needs a whole number of frames, not \"x\" (see triform --help)\n"},
        Usage{"BadFps",
              {"run", "--fps", "0"},
              "triform: --fps needs a positive number, not \"0\" (see triform --help)\n"},
        Usage{"TwoScenes", {"run", "A", "B"}, "triform: unexpected argument \"B\" (see triform --help)\n"},
        Usage{"MissingScript",
              {"run", "--script", "/nonexistent/s.txt", "--settings", ":memory:"},
              "/nonexistent/s.txt: does not exist\n"},
        Usage{"PlayWidth",
              {"play", "--width", "10"},
              "triform: --width needs 64 to 8192 pixels, not \"10\" (see triform --help)\n"},
        Usage{"PlayScreenshot",
              {"play", "--screenshot", "shot.png"},
              "triform: --screenshot needs T:FILE (unscaled seconds, then a PNG path), not \"shot.png\" "
              "(see triform --help)\n"},
        Usage{"RecordAScript",
              {"play", "--script", "s.txt", "--record", "r.txt"},
              "triform: --record writes down live play; it takes no --script (see triform --help)\n"},
        Usage{"UnpacedValue",
              {"play", "--unpaced=yes"},
              "triform: --unpaced takes no value (see triform --help)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, HelpAndCmlAnswer) {
    app_test::Scratch scratch;
    const app_test::Outcome help = app_test::runTriform({"--help"}, scratch.dir());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("triform run [SCENE]"), std::string::npos);
    // The markup tools get their own words and their own usage.
    const app_test::Outcome cml = app_test::runTriform({"cml", "--help"}, scratch.dir());
    EXPECT_EQ(cml.status, 0);
    EXPECT_NE(cml.out.find("triform cml check"), std::string::npos);
}

TEST(CommandLine, EveryCommandPrintsItsUsageForHelp) {
    app_test::Scratch scratch;
    // Help is asked for after other arguments too: "run Outpost -h" must print the usage instead
    // of running the scene, and "--seed 3 --help" must get past an option with a value.
    const struct {
        std::vector<std::string> args;
        const char* shows;
    } cases[] = {
        {{"play", "--help"}, "triform play [SCENE]"},
        {{"run", "Outpost", "-h"}, "triform run [SCENE]"},
        {{"demo", "--seed", "3", "--help"}, "triform demo [--seed N]"},
        {{"cml", "fmt", "--help"}, "triform cml fmt FILE"},
        {{"bake", "--help"}, "triform bake [--content DIR]"},
    };
    for (const auto& c : cases) {
        const app_test::Outcome o = app_test::runTriform(c.args, scratch.dir());
        // The error output is added to the failure text, as it tells why a command refused.
        EXPECT_EQ(o.status, 0) << c.args[0] << ": " << o.err;
        EXPECT_NE(o.out.find(c.shows), std::string::npos) << c.args[0] << ": " << o.out;
    }
    // The search must come up empty: the help of play may not contain the usage line of run.
    EXPECT_EQ(app_test::runTriform({"play", "--help"}, scratch.dir()).out.find("triform run"),
              std::string::npos)
        << "a command's help is its own";
}

} // namespace
