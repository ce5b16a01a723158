// Script paths that are not a readable script of sane size, through the real
// program: status 2 and one message naming the path, before anything runs.
#include "host/file_read.h"
#include "script.h"
#include "triform_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// One path the program must refuse, together with the words that follow the path in its message.
struct BadScript {
    const char* name;
    // Receives the test's scratch folder, prepares whatever the case needs and returns the path to
    // pass as --script. It may return the folder itself or ignore it, as the /dev/zero case does.
    std::function<fs::path(const fs::path& scratch)> arrange;
    const char* reason;
    friend void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }
};

class ScriptFiles : public ::testing::TestWithParam<BadScript> {};

// The whole of standard error is compared, so a second message or a differently written path fails
// the test.
TEST_P(ScriptFiles, AreRefusedWithStatusTwoNamingThePath) {
    app_test::Scratch scratch;
    const fs::path script = GetParam().arrange(scratch.dir());
    // The frame limit ends the run soon if a path should be accepted after all.
    const app_test::Outcome o = app_test::runTriform(
        {"run", "--script", script.string(), "--settings", ":memory:", "--frames", "1"}, scratch.dir());
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, script.string() + ": " + GetParam().reason + "\n");
}

// /dev/zero never reaches an end of file, so it has to be refused by its kind and not by how much
// was read.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFiles,
    ::testing::Values(BadScript{"Folder", [](const fs::path& dir) { return dir; }, "is a folder"},
                      BadScript{"DevZero", [](const fs::path&) { return fs::path("/dev/zero"); },
                                "is not a regular file"},
                      BadScript{"TooLarge",
                                [](const fs::path& dir) {
                                    // resize_file works only on a file that exists, so an empty
                                    // one is made first.
                                    app_test::writeFile(dir / "big.txt", "");
                                    // One byte past the limit is the smallest size that must be
                                    // refused. Growing the file this way avoids building 32 MiB of
                                    // text in memory.
                                    fs::resize_file(dir / "big.txt", host::kMaxFileSize + 1);
                                    return dir / "big.txt";
                                },
                                "is larger than 32 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptFile, AByteOrderMarkIsSkippedAndLinesStillCount) {
    app_test::Scratch scratch;
    // The literal is split after the mark because a hexadecimal escape takes every hex digit that
    // follows, and the "f" of "frame" would become part of \xBF.
    app_test::writeFile(scratch / "bom.txt", "\xEF\xBB\xBF"
                                             "frame 1 press Space\n");
    const app::Script script = app::readScript(scratch / "bom.txt");
    ASSERT_EQ(script.commands.size(), 1u);
    EXPECT_EQ(script.commands[0].line, 1);

    app_test::writeFile(scratch / "bad.txt", "\xEF\xBB\xBF"
                                             "frame 1 press Space\nframe 2 jump\n");
    try {
        app::readScript(scratch / "bad.txt");
        FAIL() << "read";
    } catch (const app::ScriptError& e) {
        // rfind with position 0 can match only at the start, which makes this a prefix test. The
        // rest of the message is left open.
        EXPECT_EQ(std::string(e.what()).rfind((scratch / "bad.txt").string() + ":2: ", 0), 0u) << e.what();
    }
}

} // namespace

TEST(ScriptFile, BytesATerminalWouldActOnAreEscapedInTheMessage) {
    app_test::Scratch scratch;
    // The explicit length of 22 keeps the text after the zero byte. Without it the string would
    // end after "at 1 pre", 8 characters in. Change the count along with the text.
    app_test::writeFile(scratch / "nul.txt", std::string("at 1 pre\0ss\x1b[2J Space\n", 22));
    const app_test::Outcome o = app_test::runTriform(
        {"run", "--script", (scratch / "nul.txt").string(), "--settings", ":memory:"}, scratch.dir());
    EXPECT_EQ(o.status, 2);
    // Each control byte appears as a backslash, an x and two upper-case digits, while printable
    // neighbours such as "[2J" stay as they are.
    EXPECT_NE(o.err.find("pre\\x00ss\\x1B[2J"), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find('\0'), std::string::npos);
    EXPECT_EQ(o.err.find('\x1b'), std::string::npos);
}
