// A run checks its start scene when the content opens and every other scene
// when it loads; `checkAll` checks them all. Scene names come from a skim of
// each file that must agree with the full parse.
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_names.h"
#include "engine/engine.h"
#include "host/world.h"
#include "support/scratch_folder.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::writeFile;

// A case passes when the skim gives exactly the expected names or declines to answer. It declines
// broken text, and also valid JSON whose name it does not decode, such as an escaped or non-ASCII
// one.
TEST(SceneNames, AreSkimmedOrLeftToTheParse) {
    struct Case {
        const char* text;
        std::optional<engine::SceneNames> names; // none: the parse must decide
    };
    const Case cases[] = {
        {R"({"name": "A", "objects": []})", engine::SceneNames{"A", {}}},
        // Names after the objects, whose own "name" keys and brackets in strings are skipped.
        {R"({"objects": [{"name": "B", "tag": "x]}\"{"}], "help": "a \\", "name": "A"})",
         engine::SceneNames{"A", {}}},
        {" \n{\"name\":\"Menu\",\"aliases\":[ \"menu\" , \"Main\" ],\"targetFrameRate\":50}\n",
         engine::SceneNames{"Menu", {"menu", "Main"}}},
        {R"({"name": "A\u0042", "objects": []})", std::nullopt},
        {R"({"name": "Ä", "objects": []})", std::nullopt},
        {R"({"name": 5, "objects": []})", std::nullopt},
        {R"({"name": "A", "name": "B"})", std::nullopt},
        {R"({"name": "A", "aliases": ["B", 1]})", std::nullopt},
        {R"({"objects": []})", std::nullopt},
        {R"({"name": "A", "objects": [}})", std::nullopt},
        {R"({"name": "A", "objects": ["open)", std::nullopt},
        {R"({"name": "A"} {})", std::nullopt},
        {R"(["name", "A"])", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<engine::SceneNames> names = engine::skimSceneNames(c.text);
        // Fatal on a mismatch, so the comparisons below never read an empty optional.
        ASSERT_EQ(names.has_value(), c.names.has_value());
        if (!names) continue;
        EXPECT_EQ(names->name, c.names->name);
        EXPECT_EQ(names->aliases, c.names->aliases);
    }
}

// A good start scene, a second one broken on its line 2, one that warns, and one whose name is escaped.
class LazyScenes : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(root / "content.json", R"({"bootstrap": "Boot"})");
        writeFile(root / "scenes" / "boot.json", R"({"name": "Boot", "objects": [{"name": "A"}]})");
        writeFile(broken, "{\"name\": \"Broken\", \"aliases\": [\"Bad\"], \"objects\": [\n"
                          "{\"name\": \"A\", \"components\": [{\"type\": \"NoSuchKind\"}]}]}");
        writeFile(root / "scenes" / "walls.json",
                  "{\"name\": \"Walls\", \"objects\": [\n{\"name\": \"Wall\", \"components\": "
                  "[{\"type\": \"BoxCollider\", \"size\": [10, 3, 0.6]}]}]}");
        writeFile(root / "scenes" / "escaped.json", R"({"name": "Es\u0063aped", "objects": []})");
    }
    // The order matters: root is built from scratch, and broken from root.
    testing_support::ScratchFolder scratch;
    fs::path root = scratch.path();
    fs::path broken = root / "scenes" / "broken.json";
};

TEST_F(LazyScenes, OpenChecksOnlyTheStartSceneAndCheckAllFindsTheRest) {
    const auto content = engine::Content::open(root);
    EXPECT_EQ(content->startScene().name, "Boot");
    EXPECT_TRUE(content->warnings().empty()) << content->warnings().front();
    // Names and aliases are known for scenes that have not been checked, the broken one included.
    for (const char* name : {"Broken", "Bad", "Walls", "Escaped"})
        EXPECT_NE(content->findScene(name), nullptr) << name;
    try {
        // The error leaves checkAll as an exception, so the warning about walls.json can be seen
        // only in the second call, once the error is gone.
        content->checkAll();
        FAIL() << "checked";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file(), broken.string());
        EXPECT_EQ(e.line(), 2);
    }
    // The same Content must pass after the file is mended, so checkAll has to read the scene again
    // and not repeat the earlier failure.
    writeFile(broken, R"({"name": "Broken", "objects": []})");
    const std::vector<std::string> warnings = content->checkAll();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("walls.json:2:"), std::string::npos) << warnings[0];
}

TEST_F(LazyScenes, TheStartSceneIsCheckedAtOpenWhicheverItIs) {
    // The start scene may be given by name or by alias; both lead to the same file and the same
    // error.
    for (const char* start : {"Broken", "Bad"}) {
        try {
            engine::Content::open(root, engine::NavBakes::Check, start);
            FAIL() << "opened starting in " << start;
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.file(), broken.string());
            EXPECT_EQ(e.line(), 2);
        }
    }
    const auto walls = engine::Content::open(root, engine::NavBakes::Check, "Walls");
    // A warning does not stop the open, while a start name that no scene has does.
    ASSERT_EQ(walls->warnings().size(), 1u);
    EXPECT_THROW(engine::Content::open(root, engine::NavBakes::Check, "Nowhere"), engine::ContentError);
}

TEST_F(LazyScenes, ABrokenSceneFailsItsLoadNamingFileAndLine) {
    testing_support::TestContext context({.content = root, .startScene = "Boot"});
    host::World& world = context.world();
    // Asked for by alias; the step carries the load out.
    world.scenes().load("Bad");
    context.step();
    const host::SceneLoad background = world.scenes().loadAsync("Broken");
    context.step(3);
    // A failed background load still counts as done, so a caller waiting for it is not left
    // hanging, and Boot stays the active scene.
    EXPECT_TRUE(background.done());
    EXPECT_EQ(world.scenes().activeName(), "Boot");
    EXPECT_EQ(context.engine().scenes().failedLoads(), 2);
    const std::vector<std::string> log = context.logTexts();
    const std::string at = broken.string() + ":2:";
    // One entry from each of the two loads; position 0 means the entry starts with the file and
    // line.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(at) == 0; }), 2)
        << testing::PrintToString(log);
}

TEST_F(LazyScenes, ASceneWarnsWhenItFirstLoads) {
    testing_support::TestContext context({.content = root, .startScene = "Boot"});
    auto warned = [&] {
        const std::vector<std::string> log = context.logTexts();
        return std::count_if(log.begin(), log.end(), [](const std::string& l) {
            return l.find("has no renderer") != std::string::npos;
        });
    };
    EXPECT_EQ(warned(), 0);
    for (int i = 0; i < 2; ++i) {
        // Walls loads over itself in round 0 (Walls, Walls) and after a change of scene in round 1
        // (Boot, Walls). The count stays at 1 through all of it, so a warning is tied to the first
        // load and not repeated.
        context.world().scenes().load(i ? "Boot" : "Walls");
        context.step();
        context.world().scenes().load("Walls");
        context.step();
        EXPECT_EQ(context.world().scenes().activeName(), "Walls");
        EXPECT_EQ(warned(), 1) << "load " << i;
    }
}

TEST_F(LazyScenes, ANameDefinedTwiceIsStillRefusedAtOpen) {
    writeFile(root / "scenes" / "zz.json",
              "{\"name\": \"Other\",\n \"aliases\": [\"Walls\"], \"objects\": []}");
    try {
        engine::Content::open(root);
        FAIL() << "opened";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.file(), (root / "scenes" / "zz.json").string());
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.message(), R"(scene name "Walls" is defined twice)");
    }
}

} // namespace
