// `triform cml`: check, fmt and query, and their usage errors.
#include "cml_command.h"
#include "markup_test_support.h"

#include <gtest/gtest.h>

#include <sstream>

using markup_test::readBytes;
using markup_test::ScratchDir;
using markup_test::writeBytes;

namespace {

// Runs the cml subcommands in process through runCmlCommand, with string streams in place of the
// console, and compares the exit status and both texts. Input files are written to a scratch
// folder that each test makes for itself. Status 0 means success, 1 a query that matched nothing,
// and 2 a failed check or a usage error.
struct CommandRun {
    int status;
    std::string out, err;
};

// The arguments begin at the subcommand, such as "check", without the program name or "cml" before
// it.
CommandRun run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runCmlCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// Holds four nodes, numbered from 0 in file order: the header is 0, the weapons 1 and 2, the ammo
// 3. The ammo gives its fields inline and the others on bracketed lines, so fmt has two forms to
// bring into one.
const char* kDoc = "// inventory\n"
                   "<CML Header>\n[Version]2\n"
                   "<Weapon>\n[name]Sword\n[damage]12\n"
                   "<Weapon>\n[name]Bow\n[damage]7\n"
                   "<Ammo> kind=arrow;count=30\n";

} // namespace

TEST(CmlCommand, CheckReportsNodesVersionAndTypes) {
    ScratchDir dir;
    writeBytes(dir / "inv.cml", kDoc);
    const CommandRun r = run({"check", (dir / "inv.cml").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The header counts as a node, so 1 + 2 + 1 gives 4. Types are listed in order of first
    // appearance, not by alphabet.
    EXPECT_EQ(r.out, (dir / "inv.cml").string() +
                         ": 4 nodes\nversion: 2\ntypes:\n  CML Header: 1\n  Weapon: 2\n  Ammo: 1\n");
    EXPECT_EQ(r.err, "");
}

TEST(CmlCommand, CheckFailsWithStatusTwoForUnreadableFilesBadIdentifiersAndNewerVersions) {
    ScratchDir dir;
    const CommandRun missing = run({"check", (dir / "nope.cml").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nope.cml"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;

    // The identifier is not an integer, which fails the check, yet the report still reaches the
    // output; with no header node its version reads "none".
    writeBytes(dir / "bad.cml", "<A>\n[id]first\n");
    const CommandRun bad = run({"check", (dir / "bad.cml").string()});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("'first'"), std::string::npos) << bad.err;
    EXPECT_NE(bad.out.find("version: none"), std::string::npos) << bad.out;

    writeBytes(dir / "new.cml", "<CML Header>\n[Version]3.5\n");
    const CommandRun newer = run({"check", (dir / "new.cml").string()});
    EXPECT_EQ(newer.status, 2);
    EXPECT_NE(newer.err.find("3.5"), std::string::npos) << newer.err;
}

TEST(CmlCommand, FmtWritesTheCanonicalText) {
    ScratchDir dir;
    writeBytes(dir / "inv.cml", kDoc);
    // The leading comment is dropped, fields go on tab-indented lines of their own, and no empty
    // line separates the nodes, unlike in SaveFile's output.
    const std::string canonical = "<CML Header>\n\t[Version]2\n"
                                  "<Weapon>\n\t[name]Sword\n\t[damage]12\n"
                                  "<Weapon>\n\t[name]Bow\n\t[damage]7\n"
                                  "<Ammo>\n\t[kind]arrow\n\t[count]30\n";
    const CommandRun plain = run({"fmt", (dir / "inv.cml").string()});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, canonical);

    const CommandRun ids = run({"fmt", "--ids", (dir / "inv.cml").string()});
    EXPECT_NE(ids.out.find("<Ammo>\n\t[id]3\n"), std::string::npos) << ids.out;

    // With -o the text goes to the file alone, so standard output must stay empty.
    const CommandRun toFile = run({"fmt", (dir / "inv.cml").string(), "-o", (dir / "out.cml").string()});
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(readBytes(dir / "out.cml"), canonical);
    // Formatting is stable.
    EXPECT_EQ(run({"fmt", (dir / "out.cml").string()}).out, canonical);
}

TEST(CmlCommand, QueryPrintsMatchingNodes) {
    ScratchDir dir;
    writeBytes(dir / "inv.cml", kDoc);
    const std::string file = (dir / "inv.cml").string();
    const CommandRun weapons = run({"query", file, "--type", "Weapon"});
    EXPECT_EQ(weapons.status, 0) << weapons.err;
    // Query prints identifiers without being asked, whereas fmt needs --ids for them.
    EXPECT_EQ(weapons.out, "<Weapon>\n\t[id]1\n\t[name]Sword\n\t[damage]12\n"
                           "<Weapon>\n\t[id]2\n\t[name]Bow\n\t[damage]7\n");
    const CommandRun bow = run({"query", file, "--type", "Weapon", "--field", "name", "--value", "Bow"});
    EXPECT_EQ(bow.out, "<Weapon>\n\t[id]2\n\t[name]Bow\n\t[damage]7\n");
    // A --field without --value is valid; the one Ammo node has a count, which is enough for a
    // match.
    EXPECT_EQ(run({"query", file, "--type", "Ammo", "--field", "count"}).status, 0);

    const CommandRun none = run({"query", file, "--type", "Weapon", "--field", "name", "--value", "Axe"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("no matching nodes"), std::string::npos);
}

TEST(CmlCommand, UsageErrorsExitWithTwo) {
    // The files named here are not created; the usage text must come from the arguments alone. The
    // last case gives a --value with no --field to compare it against.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"lint", "x.cml"},
        {"check"},
        {"check", "a.cml", "b.cml"},
        {"check", "a.cml", "--ids"},
        {"fmt", "a.cml", "-o"},
        {"query", "a.cml"},
        {"query", "a.cml", "--type"},
        {"query", "a.cml", "--type", "T", "--value", "v"},
    };
    for (const auto& args : cases) {
        const CommandRun r = run(args);
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        EXPECT_EQ(r.status, 2) << joined;
        EXPECT_NE(r.err.find("usage: triform cml"), std::string::npos) << joined;
        EXPECT_EQ(r.out, "") << joined;
    }
    // Help that is asked for goes to standard output with status 0, while the same usage text
    // after a mistake goes to the error stream with 2.
    const CommandRun help = run({"help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: triform cml"), std::string::npos);
}
