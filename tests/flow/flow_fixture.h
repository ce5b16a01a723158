#pragma once
// The game's own content on a real host, with a settings database file in a
// temporary folder.
#include "flow/level_manager.h"
#include "support/world_fixture.h"

namespace flow_testing {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override { open(1); }

    void open(std::uint64_t seed) {
        engine_.reset();
        Level_manager::LevelNum = 0;
        folder_ = testing_support::freshFolder("flow");
        engine::EngineOptions options;
        options.content = testing_support::contentDir();
        options.settings = (folder_ / "settings.db").string();
        options.seed = seed;
        engine_ = std::make_unique<engine::Engine>(options);
    }
    void TearDown() override {
        engine_.reset();
        Level_manager::LevelNum = 0;
    }

    host::World& world() { return engine_->world(); }
    host::Settings& settings() { return world().settings(); }
    void step(int frames = 1) { engine_->step(frames); }
    void load(const std::string& scene) { engine_->loadNow(scene); }
    host::GameObject& object(const std::string& path) {
        host::GameObject* o = world().findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    Level_manager& manager() { return *object("Game Manager").getComponent<Level_manager>(); }
    const std::string& scene() { return world().scenes().activeName(); }
    // Frames until the scene is replaced (even by itself), up to `limit`.
    int framesUntilSceneChanges(int limit) {
        host::Ref<host::GameObject> first = world().roots().back();
        for (int i = 1; i <= limit; ++i) {
            step();
            if (!first) return i;
        }
        return -1;
    }

    std::filesystem::path folder_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace flow_testing
