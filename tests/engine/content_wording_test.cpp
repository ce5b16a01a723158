// The same fault reads the same in every content file, at the faulty value.
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Opening the stream truncates an existing file, which is how a faulty text replaces a good one.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// One broken file and the error expected for it. Line and column start at 1, and the message is
// compared whole, so any change of wording has to be made here too.
struct Fault {
    const char* file; // relative to the content folder; replaces a good one
    const char* text;
    int line;
    int column;
    const char* message;
};

// Opens a small good content folder with one file swapped or added, and returns the error by value
// so that it outlives the folder.
engine::ContentError openWith(const Fault& f) {
    const testing_support::ScratchFolder scratch;
    const fs::path root = scratch.path();
    write(root / "content.json", R"({"bootstrap": "Boot"})");
    write(root / "scenes" / "boot.json", R"({"name": "Boot", "objects": []})");
    // Has to come after the good files: content.json and scenes/boot.json are overwritten, while
    // input.json, assets.json and scenes/second.json are additions.
    write(root / f.file, f.text);
    try {
        engine::Content::open(root);
    } catch (const engine::ContentError& e) {
        fs::remove_all(root);
        return e;
    }
    fs::remove_all(root);
    // ADD_FAILURE rather than FAIL, whose bare return does not compile in a function that returns
    // a value. The empty error then fails the caller's comparisons as well.
    ADD_FAILURE() << f.file << " opened: " << f.text;
    return engine::ContentError("", 0, 0, "");
}

// Rows are grouped by fault: wrong type, unknown key, missing key or repeated name, broken syntax,
// and number or choice out of range, with a clash between two scenes at the end.
TEST(ContentWording, OneFaultOneWordingInEveryFile) {
    // A wrong type or unknown key is reported at the value: in the first row the 5 is the 15th
    // character. A missing key is reported at the opening brace of its object, and a duplicate key
    // at the second key itself. 1e39 fits a double but not a float, so the text parses and the
    // field refuses it; within a vector the column is that of the faulty element. In the last row
    // "boot" passes and "Boot" clashes, so scene names are case-sensitive.
    const Fault faults[] = {
        {"content.json", R"({"bootstrap": 5})", 1, 15, R"("bootstrap" must be a string, not a number)"},
        {"input.json", R"({"axes": [{"name": 5}]})", 1, 20, R"("name" must be a string, not a number)"},
        {"assets.json", R"({"audioClips": [{"name": 5, "length": 1}]})", 1, 26,
         R"("name" must be a string, not a number)"},
        {"assets.json", R"({"audioClips": [{"name": "a", "length": 1, "kind": 5}]})", 1, 52,
         R"("kind" must be a string, not a number)"},
        {"assets.json", R"({"audioClips": [{"name": "a", "length": 1, "kind": "boom"}]})", 1, 52,
         R"(an audio clip's kind must be one of "shot", "explosion", "missile", "footsteps", "engine", )"
         R"("transformation", "button", "siren", "typewriter", "timer tick", "music", "tone")"},
        {"assets.json", R"({"animatorControllers": [{"name": "c", "parameters": [{"name": 5}]}]})", 1, 64,
         R"("name" must be a string, not a number)"},
        {"scenes/boot.json", R"({"name": 5, "objects": []})", 1, 10,
         R"("name" must be a string, not a number)"},
        {"scenes/boot.json", R"({"name": "Boot", "objects": [{"name": true}]})", 1, 39,
         R"("name" must be a string, not a boolean)"},

        {"content.json", R"({"bootstrap": "Boot", "bogus": 1})", 1, 32, R"(unknown key "bogus")"},
        {"input.json", R"({"buttons": [{"name": "Fire", "bogus": 1}]})", 1, 40, R"(unknown key "bogus")"},
        {"assets.json", R"({"animatorControllers": [{"name": "c", "bogus": 1}]})", 1, 49,
         R"(unknown key "bogus")"},
        {"scenes/boot.json", R"({"name": "Boot", "objects": [], "bogus": 1})", 1, 42,
         R"(unknown key "bogus")"},
        {"scenes/boot.json", R"({"name": "Boot", "objects": [{"name": "A", "bogus": 1}]})", 1, 53,
         R"(unknown key "bogus")"},

        {"content.json", R"({})", 1, 1, R"(missing "bootstrap")"},
        {"input.json", R"({"axes": [{}]})", 1, 11, R"(missing "name")"},
        {"input.json", "{\"axes\": [{\"name\": \"X\"},\n  {\"name\": \"X\"}]}", 2, 12,
         R"(axis "X" is defined twice)"},
        {"input.json", "{\"buttons\": [{\"name\": \"Fire\"}, {\"name\": \"Fire\"}]}", 1, 41,
         R"(button "Fire" is defined twice)"},
        {"scenes/boot.json", R"({"name": "Boot"})", 1, 1, R"(missing "objects")"},

        {"content.json", "{\"bootstrap\":\n  }", 2, 3, "unexpected character '}', expected a value"},
        {"assets.json", "{\"sprites\": [\"a\" \"b\"]}", 1, 18, "expected ',' or ']' after array element"},
        {"scenes/boot.json", "{\"name\": \"Boot\", \"name\": \"B\"}", 1, 18, R"(duplicate key "name")"},

        {"input.json", R"({"axes": [{"name": "H", "gravity": 1e300}]})", 1, 36,
         R"("gravity" is out of range)"},
        {"assets.json", R"({"audioClips": [{"name": "a", "length": 1e39}]})", 1, 41,
         R"("length" is out of range)"},
        {"assets.json", R"({"animatorControllers": [{"name": "c", "layers": [{"weight": -1e39}]}]})", 1, 62,
         R"("weight" is out of range)"},
        {"scenes/boot.json", R"({"name": "Boot", "objects": [{"name": "A", "position": [0, 1e39, 0]}]})", 1,
         60, "a vector is out of range"},
        {"scenes/boot.json", R"({"name": "Boot", "pointer": "mouse", "objects": []})", 1, 29,
         R"(the pointer must be "touch" or "mouseLook")"},

        {"scenes/second.json", R"({"name": "Other", "aliases": ["boot", "Boot"], "objects": []})", 1, 39,
         R"(scene name "Boot" is defined twice)"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(std::string(f.file) + ": " + f.text);
        const engine::ContentError e = openWith(f);
        // Only the last path component is compared, since openWith makes its own scratch folder
        // and removes it before returning.
        EXPECT_EQ(fs::path(e.file()).filename(), fs::path(f.file).filename());
        EXPECT_EQ(e.line(), f.line);
        EXPECT_EQ(e.column(), f.column);
        EXPECT_EQ(e.message(), f.message);
    }
}

} // namespace
