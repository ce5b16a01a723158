#pragma once
// The one test context: an engine made to a test's options, a scratch folder,
// and the helpers every test uses to load, step, look and read the log. A
// fixture derives from WorldTest; helpers and parameterised tests hold a
// TestContext as a plain object. Of two open contexts, the one opened last
// records the log.
#include "engine/engine.h"
#include "host/world.h"
#include "support/host_printers.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The game's own content.
inline std::filesystem::path contentDir() { return std::filesystem::path(TRIFORM_SOURCE_DIR) / "content"; }

enum class SettingsStore { Memory, File };

struct ContextOptions {
    // None gives an empty world, for scenes written in the test.
    std::optional<std::filesystem::path> content{};
    // A scene of the content loaded at every open, as a run starts in it.
    std::optional<std::string> startScene{};
    // File: a database in the context's folder, fresh at every open.
    SettingsStore settings = SettingsStore::Memory;
    std::uint64_t seed = 1;
    // The runner's rate, which sets the frame length while no target is set.
    float frameRate = 60;
    // Set on the world at every open when above 0; 50 gives one physics step per frame.
    float targetFrameRate = 0;
    // Fixed frame lengths, as scripted runs have; engine::FrameClock::measured(now) for a window's.
    engine::FrameClock clock{};
    std::ostream* logEcho = nullptr;
    // Put statics back: run before every open and after the close.
    std::vector<std::function<void()>> resets{};
};

class TestContext {
public:
    explicit TestContext(ContextOptions options = {}) : options_(std::move(options)) { open(); }
    ~TestContext() { close(); }
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    // Starts over: statics put back, fresh settings, a new engine.
    void open() { open(options_.seed); }
    void open(std::uint64_t seed) {
        options_.seed = seed;
        folder_.clear();
        start();
    }
    // A new engine on the same settings file, as when the game is started again.
    void restart() { start(); }

    engine::Engine& engine() { return engine_.value(); }
    host::World& world() { return engine().world(); }
    engine::LogRecorder& log() { return engine().log(); }
    const std::filesystem::path& folder() const { return folder_.path(); }

    void step(int frames = 1) { engine().step(frames); }
    // Loads at once a scene given as JSON text, or one of the content by name.
    void load(const std::string& scene) {
        const auto first = scene.find_first_not_of(" \t\r\n");
        if (first != std::string::npos && scene[first] == '{')
            engine().loadJson(scene);
        else
            engine().loadNow(scene);
    }
    host::GameObject& object(const std::string& path) {
        host::GameObject* o = world().findPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    std::vector<std::string> logTexts() {
        std::vector<std::string> out;
        for (const auto& e : log().entries())
            out.push_back(e.text);
        return out;
    }

protected:
    // Declared first so that the engine, and the database in the folder, go first.
    ScratchFolder folder_;
    std::optional<engine::Engine> engine_;

private:
    void start() {
        close();
        engine::EngineOptions o;
        o.content = options_.content;
        o.startScene = options_.startScene;
        if (options_.settings == SettingsStore::File) o.settings = (folder_ / "settings.db").string();
        o.seed = options_.seed;
        o.frameRate = options_.frameRate;
        o.clock = options_.clock;
        o.logEcho = options_.logEcho;
        engine_.emplace(o);
        if (options_.targetFrameRate > 0) world().time().setTargetFrameRate(options_.targetFrameRate);
        if (options_.startScene) engine().loadNow(*options_.startScene);
    }
    void close() {
        engine_.reset();
        for (const auto& reset : options_.resets)
            reset();
    }

    ContextOptions options_;
};

class WorldTest : public ::testing::Test, public TestContext {
protected:
    explicit WorldTest(ContextOptions options = {}) : TestContext(std::move(options)) {}
    // The framework's own call follows the constructor, which has just opened;
    // a test that calls it again starts over.
    void SetUp() override {
        if (setUp_) open();
        setUp_ = true;
    }

private:
    bool setUp_ = false;
};

} // namespace testing_support
