/*
 * Exercises the content fmt command on a small content folder, both in rewriting mode and with
 * --check. The fixture lays out one file already in canonical form, one that isn't and one that
 * isn't JSON; the tests run the program on them and then compare status, output and the bytes on
 * disk. Status 0 means done or nothing to do, 1 that --check found files to format, and 2 that a
 * file or the usage was bad. Runs within a test share the folder, so later checks depend on what
 * earlier ones rewrote.
 */
#include "triform_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using app_test::Outcome;
using app_test::readFile;
using app_test::writeFile;

// Two-space indents, an empty list kept on one line and a newline at the end: formatting must
// leave this text as it is.
constexpr const char* kCanonical = "{\n  \"name\": \"Boot\",\n  \"objects\": []\n}\n";

class ContentFmt : public ::testing::Test {
protected:
    ContentFmt() {
        writeFile(content / "content.json", kCanonical);
        // The text holds what a formatter could spoil: keys out of alphabetical order, a number
        // with a trailing zero and a non-ASCII letter as UTF-8 bytes. The file name has a space in
        // it.
        writeFile(content / "scenes" / "A b.json", "{\"z\": [1, 0.50], \"a\": \"\xC3\xA9\"}");
        writeFile(content / "scripts" / "notes.txt", "not JSON, not looked at");
    }

    Outcome fmt(std::vector<std::string> args) {
        args.insert(args.begin(), {"content", "fmt"});
        return app_test::runTriform(args, scratch.dir());
    }

    // The order of these members matters, since each path is built from the one before it.
    app_test::Scratch scratch;
    std::filesystem::path content = scratch / "content";
    std::filesystem::path scene = content / "scenes" / "A b.json";
};

TEST_F(ContentFmt, CheckListsFilesOutOfLayoutAndFormattingMendsThem) {
    const std::string before = readFile(scene);
    Outcome o = fmt({"--check", "--content", content.string()});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, scene.string() + "\n");
    EXPECT_EQ(o.err, "triform content: 1 file is not in the canonical layout; run `triform content fmt`\n");
    // With --check the file is reported but not written.
    EXPECT_EQ(readFile(scene), before);

    o = fmt({"--content", content.string()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "formatted " + scene.string() + "\n");
    EXPECT_EQ(readFile(scene), "{\n  \"z\": [\n    1,\n    0.50\n  ],\n  \"a\": \"\xC3\xA9\"\n}\n");
    EXPECT_EQ(readFile(content / "content.json"), kCanonical);

    o = fmt({"--check", "--content", content.string()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out + o.err, "");
}

TEST_F(ContentFmt, NamedFilesAreTheOnlyOnesLookedAt) {
    const auto loose = scratch / "loose.json";
    writeFile(loose, "[ ]");
    const Outcome o = fmt({loose.string(), (content / "content.json").string()});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "formatted " + loose.string() + "\n");
    EXPECT_EQ(readFile(loose), "[]\n");
    EXPECT_NE(readFile(scene), readFile(loose)); // the content folder's own files are left alone
    // Status 1 shows that the scene is still out of layout, so the run above left it alone.
    EXPECT_EQ(fmt({"--check", scene.string()}).status, 1);
}

TEST_F(ContentFmt, BadFilesAreNamedWithTheirPlaceAndTheRestStillDone) {
    const auto broken = content / "input.json";
    writeFile(broken, "{\"axes\": [\n  {\"name\": }\n]}");
    const Outcome o = fmt({"--content", content.string()});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, broken.string() + ":2:12: unexpected character '}', expected a value\n");
    EXPECT_EQ(o.out, "formatted " + scene.string() + "\n");
    EXPECT_EQ(readFile(broken), "{\"axes\": [\n  {\"name\": }\n]}");
    // The scene was formatted by the first run, so the broken file alone decides this status: 2,
    // not the 1 of a mere layout difference.
    EXPECT_EQ(fmt({"--check", "--content", content.string()}).status, 2);
    const Outcome missing = fmt({(scratch / "nowhere.json").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nowhere.json: "), std::string::npos) << missing.err;
}

TEST_F(ContentFmt, BadUsageExitsTwo) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"content"},
                                                 {"content", "tidy"},
                                                 {"content", "fmt", "--fix"},
                                                 {"content", "fmt", "--content"}}) {
        const Outcome o = app_test::runTriform(args, scratch.dir());
        EXPECT_EQ(o.status, 2) << args.back();
        EXPECT_NE(o.err.find("usage: triform content fmt"), std::string::npos) << o.err;
    }
    const Outcome o = fmt({"--content", (scratch / "none").string()});
    EXPECT_EQ(o.status, 2);
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix.
    EXPECT_EQ(o.err.rfind((scratch / "none").string() + ": the content folder cannot be listed", 0), 0u)
        << o.err;
}

} // namespace
