#include "engine/content_error.h"
#include "probe_component.h"
#include "support/world_fixture.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;

// A content folder with the given scene files (name -> JSON).
fs::path writeContent(const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& scenes) {
    fs::path root = testing_support::freshFolder(name);
    fs::create_directories(root / "scenes");
    std::ofstream(root / "content.json") << R"({"bootstrap": "A"})";
    for (const auto& [file, text] : scenes)
        std::ofstream(root / "scenes" / (file + ".json")) << text;
    return root;
}

const char* kSceneA =
    R"({"name": "A", "objects": [{"name": "Keeper", "components": [{"type": "Probe", "label": "k"}]},
                                                      {"name": "Local"}]})";
const char* kSceneB = R"({"name": "B", "aliases": ["b"], "objects": [{"name": "InB"}]})";

} // namespace

TEST(SceneLoad, PersistentObjectsSurviveAndOthersGo) {
    engine::EngineOptions options;
    options.content = writeContent("persist", {{"A", kSceneA}, {"B", kSceneB}});
    engine::Engine e(options);
    e.loadNow("A");
    host::World& w = e.world();
    host::Ref<host::GameObject> keeper = w.findPath("Keeper");
    host::Ref<host::GameObject> local = w.findPath("Local");
    w.keepAcrossScenes(*keeper);
    w.scenes().load("b");
    EXPECT_EQ(w.scenes().activeName(), "A") << "an immediate load switches at the end of the frame";
    e.step();
    EXPECT_EQ(w.scenes().activeName(), "B");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_NE(w.findPath("InB"), nullptr);
}

TEST(SceneLoad, BackgroundLoadFinishesOnAFixedFrameAndTellsListeners) {
    engine::EngineOptions options;
    options.content = writeContent("async", {{"A", kSceneA}, {"B", kSceneB}});
    engine::Engine e(options);
    e.loadNow("A");
    host::World& w = e.world();
    w.keepAcrossScenes(*w.findPath("Keeper"));
    std::vector<std::string> told;
    w.scenes().addLoadedListener(*w.findPath("Keeper")->getComponent<Probe>(),
                                 [&](const std::string& s) { told.push_back(s); });
    e.scenes().setBackgroundFrames(3);
    host::SceneLoad load = w.scenes().loadAsync("B");
    std::vector<bool> done;
    for (int i = 0; i < 4; ++i) {
        e.step();
        done.push_back(load.done());
    }
    EXPECT_EQ(done, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(told, (std::vector<std::string>{"B"}));
}

TEST(SceneLoad, AMissingSceneIsLoggedAndNothingChanges) {
    engine::EngineOptions options;
    options.content = writeContent("missing", {{"A", kSceneA}});
    engine::Engine e(options);
    e.loadNow("A");
    host::SceneLoad load = e.world().scenes().loadAsync("Nowhere");
    e.step(2);
    EXPECT_TRUE(load.done());
    EXPECT_EQ(e.world().scenes().activeName(), "A");
    EXPECT_TRUE(e.log().contains("scene \"Nowhere\" does not exist"));
}

TEST(SceneLoad, BadContentNamesTheFileAndPlace) {
    struct Case {
        const char* what;
        const char* scene;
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
        engine::EngineOptions options;
        options.content = writeContent("bad", {{"A", c.scene}});
        try {
            engine::Engine e(options);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const engine::ContentError& err) {
            EXPECT_NE(std::string(err.what()).find(c.message), std::string::npos)
                << c.what << ": " << err.what();
            EXPECT_NE(std::string(err.what()).find("A.json:"), std::string::npos)
                << c.what << ": " << err.what();
        }
    }
}
