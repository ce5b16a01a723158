/*
 * Drives scene loading frame by frame over small content folders written to disk, and checks what
 * survives a switch, when a load finishes and how faults are reported. The fixture writes scenes A
 * and B, opens a context on them and loads A before each test body. Tests then request a load,
 * step the context so that it takes effect, and read back the active name, object references, the
 * done flag or the log. Malformed scenes get a folder and context of their own, where opening the
 * context must throw.
 */
#include "engine/content/content_error.h"
#include "engine/engine.h"
#include "probe_component.h"
#include "support/world_fixture.h"

namespace {

using testing_support::ScratchFolder;
using testing_support::TestContext;

// A content folder with the given scene files (name -> JSON).
std::filesystem::path writeContent(const ScratchFolder& folder,
                                   const std::vector<std::pair<std::string, std::string>>& scenes) {
    testing_support::writeFile(folder / "content.json", R"({"bootstrap": "A"})");
    for (const auto& [file, text] : scenes)
        testing_support::writeFile(folder / "scenes" / (file + ".json"), text);
    return folder.path();
}

const char* kSceneA =
    R"({"name": "A", "objects": [{"name": "Keeper", "components": [{"type": "Probe", "label": "k"}]},
                                                      {"name": "Local"}]})";
// The alias lets a load of "b" find this scene, while activeName() still reports "B".
const char* kSceneB = R"({"name": "B", "aliases": ["b"], "objects": [{"name": "InB"}]})";

// Content of the scenes A and B, with A loaded.
class SceneLoad : public ::testing::Test {
protected:
    SceneLoad() { context.load("A"); }

    // The order of these three members matters: the context's initializer writes into the folder,
    // and w refers into the context. Destruction runs in reverse, so the folder goes last.
    ScratchFolder content;
    TestContext context{{.content = writeContent(content, {{"A", kSceneA}, {"B", kSceneB}})}};
    host::World& w = context.world();
};

} // namespace

TEST_F(SceneLoad, PersistentObjectsSurviveAndOthersGo) {
    // A Ref tests false once its object is destroyed, so both can be checked after the switch.
    host::Ref<host::GameObject> keeper = w.findPath("Keeper");
    host::Ref<host::GameObject> local = w.findPath("Local");
    w.keepAcrossScenes(*keeper);
    w.scenes().load("b");
    EXPECT_EQ(w.scenes().activeName(), "A") << "an immediate load switches at the end of the frame";
    context.step();
    EXPECT_EQ(w.scenes().activeName(), "B");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_NE(w.findPath("InB"), nullptr);
}

TEST_F(SceneLoad, BackgroundLoadFinishesOnAFixedFrameAndTellsListeners) {
    w.keepAcrossScenes(*w.findPath("Keeper"));
    std::vector<std::string> told;
    w.scenes().addLoadedListener(*w.findPath("Keeper")->getComponent<Probe>(),
                                 [&](const std::string& s) { told.push_back(s); });
    // With 3 background frames the load is done on the fourth step: the frame of the request comes
    // on top of the three.
    context.engine().scenes().setBackgroundFrames(3);
    host::SceneLoad load = w.scenes().loadAsync("B");
    std::vector<bool> done;
    for (int i = 0; i < 4; ++i) {
        context.step();
        done.push_back(load.done());
    }
    EXPECT_EQ(done, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(told, (std::vector<std::string>{"B"}));
}

TEST_F(SceneLoad, AMissingSceneIsLoggedAndNothingChanges) {
    // A load that fails still reports done, so code polling it does not wait forever.
    host::SceneLoad load = w.scenes().loadAsync("Nowhere");
    context.step(2);
    EXPECT_TRUE(load.done());
    EXPECT_EQ(w.scenes().activeName(), "A");
    EXPECT_TRUE(context.log().contains("scene \"Nowhere\" does not exist"));
}

TEST_F(SceneLoad, BadContentNamesTheFileAndPlace) {
    struct Case {
        const char* what;
        const char* scene;
        // Matched as a part of the exception's text. In the broken JSON case, 2:14 is the stray
        // closing brace: the second line starts with a space, and counting from 1 the brace is its
        // 14th character.
        const char* message;
    } cases[] = {
        {"broken JSON", "{\"name\": \"A\",\n \"objects\": [}", "A.json:2:14: "},
        {"unknown kind", R"({"name": "A", "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
         "unknown component kind \"Nope\""},
        {"unknown field",
         R"({"name": "A", "objects": [{"name": "X", "components": [{"type": "Probe", "lable": 1}]}]})",
         "unknown field \"lable\" of Probe"},
        {"wrong type",
         R"({"name": "A", "objects": [{"name": "X", "components": [{"type": "Probe", "calls": "3"}]}]})",
         "Probe.calls must be a whole number"},
        {"dangling path",
         R"({"name": "A", "objects": [{"name": "X", "components": [{"type": "Probe", "other": "Y/Z"}]}]})",
         "no object \"Y/Z\" in this scene"},
    };
    for (const Case& c : cases) {
        ScratchFolder bad;
        try {
            TestContext opened({.content = writeContent(bad, {{"A", c.scene}})});
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const engine::ContentError& err) {
            EXPECT_NE(std::string(err.what()).find(c.message), std::string::npos)
                << c.what << ": " << err.what();
            EXPECT_NE(std::string(err.what()).find("A.json:"), std::string::npos)
                << c.what << ": " << err.what();
        }
    }
}
