#pragma once
// The one test context: an engine made to a test's options, a scratch folder,
// and the helpers every test uses to load, step, look and read the log. A
// fixture derives from WorldTest; helpers and parameterised tests hold a
// TestContext as a plain object. Of two open contexts, the one opened last
// records the log.
#include "engine/frame/frame_clock.h"
#include "engine/services/log_recorder.h"
#include "host/world.h"
#include "support/host_printers.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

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
    explicit TestContext(ContextOptions options = {});
    ~TestContext();
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    // Starts over: statics put back, fresh settings, a new engine.
    void open() { open(options_.seed); }
    void open(std::uint64_t seed);
    // A new engine on the same settings file, as when the game is started again.
    void restart() { start(); }

    // The engine itself, for a test that includes "engine/engine.h". It keeps its
    // address across opens, so a fixture may hold a reference to it.
    engine::Engine& engine();
    host::World& world();
    engine::LogRecorder& log();
    const std::filesystem::path& folder() const { return folder_.path(); }

    void step(int frames = 1);
    // Loads at once a scene given as JSON text, or one of the content by name.
    void load(const std::string& scene);
    host::GameObject& object(const std::string& path);
    std::vector<std::string> logTexts();

protected:
    // Declared first so that the engine, and the database in the folder, go first.
    ScratchFolder folder_;

private:
    struct EngineSlot;
    std::unique_ptr<EngineSlot> engine_;
    void start();
    void close();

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
