// Bursts of scene loads: a request replaces the pending one of its kind, so
// only the last one builds; a background load in flight and an immediate
// load both switch, in order.
#include "probe_component.h"
#include "support/world_fixture.h"

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Scenes A (with a persistent listener), B and C, each with a probe that notes its awakening.
fs::path content(const testing_support::ScratchFolder& folder) {
    fs::path root = folder.path();
    fs::create_directories(root / "scenes");
    std::ofstream(root / "content.json") << R"({"bootstrap": "A"})";
    std::ofstream(root / "scenes" / "A.json")
        << R"({"name": "A", "objects": [{"name": "Keeper", "components": [{"type": "Probe", "label": "a"}]}]})";
    for (const char* name : {"B", "C"})
        std::ofstream(root / "scenes" / (std::string(name) + ".json"))
            << R"({"name": ")" << name
            << R"(", "objects": [{"name": "In", "components": [{"type": "Probe", "label": ")" << name
            << R"("}]}]})";
    return root;
}

class SceneBurstTest : public ::testing::Test {
protected:
    testing_support::ScratchFolder folder;
    // Googletest runs this before each test body, and the burst test calls it again by hand. On
    // that second call the new context is built before the assignment destroys the old one.
    void SetUp() override {
        context_ = std::make_unique<testing_support::TestContext>(
            testing_support::ContextOptions{.content = content(folder), .startScene = "A"});
        host::World& w = context_->world();
        // The listener is registered with Keeper's Probe, so Keeper has to outlast scene A for
        // later switches to be recorded.
        w.keepAcrossScenes(*w.findPath("Keeper"));
        w.scenes().addLoadedListener(*w.findPath("Keeper")->getComponent<Probe>(),
                                     [this](const std::string& s) { switches.push_back(s); });
        // The journal belongs to no single context, so lines from loading A or from an earlier
        // pass must go before anything is counted.
        Journal::lines().clear();
        switches.clear();
    }
    host::Scenes& scenes() { return context_->world().scenes(); }
    // Counts exact matches, such as "C.awake" for "C". It suits B and C, whose probe labels equal
    // their scene names; A's probe is labelled "a", so "A" would give 0.
    int builds(const std::string& scene) {
        return static_cast<int>(
            std::count(Journal::lines().begin(), Journal::lines().end(), scene + ".awake"));
    }

    std::unique_ptr<testing_support::TestContext> context_;
    std::vector<std::string> switches;
};

} // namespace

TEST_F(SceneBurstTest, ThreeHundredRequestsInOneFrameBuildTheLastSceneOnce) {
    for (bool background : {false, true}) {
        SetUp();
        // Stays empty in the immediate pass, where the all_of below holds with nothing to check.
        std::vector<host::SceneLoad> loads;
        for (int i = 0; i < 300; ++i) {
            // Requests 0 to 298 name B and request 299 names C, so any earlier request that got
            // through would show up as a B.
            const char* name = i == 299 ? "C" : "B";
            if (background)
                loads.push_back(scenes().loadAsync(name));
            else
                scenes().load(name);
        }
        context_->step(5);
        EXPECT_EQ(switches, std::vector<std::string>{"C"}) << "background " << background;
        EXPECT_EQ(builds("B"), 0) << "background " << background;
        EXPECT_EQ(builds("C"), 1) << "background " << background;
        EXPECT_TRUE(std::all_of(loads.begin(), loads.end(), [](const host::SceneLoad& l) {
            return l.done();
        })) << "replaced loads report done with the one that replaced them";
    }
}

TEST_F(SceneBurstTest, ReplacedBackgroundLoadsFinishWithTheirReplacement) {
    host::SceneLoad first = scenes().loadAsync("B");
    context_->step(); // the request frame
    host::SceneLoad second = scenes().loadAsync("B");
    // The second load needs two steps from its own request, the third step in all. Counted from
    // the first request, it would be done after this one.
    context_->step();
    EXPECT_FALSE(first.done()) << "the replacement counts its frames from its own request";
    context_->step();
    EXPECT_TRUE(first.done());
    EXPECT_TRUE(second.done());
    EXPECT_EQ(switches, std::vector<std::string>{"B"});
}

TEST_F(SceneBurstTest, ABackgroundLoadInFlightAndALaterImmediateLoadBothSwitchInOrder) {
    host::SceneLoad inFlight = scenes().loadAsync("B");
    scenes().load("C");
    scenes().load("C");
    context_->step(4);
    EXPECT_TRUE(inFlight.done());
    // B first also rules out the background load landing after C and undoing it.
    EXPECT_EQ(switches, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(scenes().activeName(), "C");
    EXPECT_EQ(builds("C"), 1);
}
