#pragma once
// A running host: world, content, settings and log, wired together. The
// runner, the demo and every test build one of these.
#include "engine/content/content.h"
#include "engine/content/scene_switcher.h"
#include "engine/frame/frame_clock.h"
#include "engine/services/debug_draw_recorder.h"
#include "engine/services/headless_adverts.h"
#include "engine/services/log_recorder.h"
#include "engine/services/sqlite_settings.h"
#include "host/render_view.h"
#include "host/world.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace engine {

struct EngineOptions {
    // Content folder; none gives an empty world (tests build their own).
    std::optional<std::filesystem::path> content;
    // A scene the run starts with: checked with the content, before settings open.
    std::optional<std::string> startScene;
    // Settings database path, or ":memory:".
    std::string settings = ":memory:";
    std::uint64_t seed = 1;
    float frameRate = 60;
    // Fixed frames for scripted runs and tests; a window measures real time.
    FrameClock clock;
    std::ostream* logEcho = nullptr;
};

class Engine {
public:
    // Throws ContentError or SettingsError with one clear message.
    explicit Engine(const EngineOptions& options);
    ~Engine();

    host::World& world() { return *world_; }
    LogRecorder& log() { return *log_; }
    const Content* content() const { return content_.get(); }
    SceneSwitcher& scenes() { return *switcher_; }
    host::Settings& settings() { return *settings_; }
    // The advert services the world reaches, and what they show.
    const HeadlessAdverts& adverts() const { return *adverts_; }
    // The world's assets, for tests that add their own.
    host::Assets& assets();

    // Loads a scene of the content at once (start-up).
    void loadNow(std::string_view scene);
    // Parses scene JSON and loads it at once (tests).
    void loadJson(std::string_view text, const std::string& file = "<scene>");
    // Runs frames of the frame order; each commits its settings writes and
    // flushes its log lines at its end.
    void step(int frames = 1);
    // Commits the settings writes still queued (those made outside a frame,
    // or refused so far), waiting a bounded time for the file. Throws
    // SettingsNotSaved naming the file and how many keys were lost.
    void saveSettings() { settings_->close(); }
    // The next frame lasts this many real seconds (a replay of recorded play).
    void setNextFrameLength(float seconds);

    // Shapes drawn for developers this frame, while the headless recorder is
    // installed (null once a front end installs its own).
    const DebugDrawRecorder* debugShapes() const;
    void installDebugDraw(std::unique_ptr<host::DebugDraw> draw);

    // What a front end draws, for a screen of this size in pixels: built on
    // the first read after each frame (headless runs that never read it pay
    // nothing) and again when the size changes.
    const host::RenderView& renderView(float screenWidth, float screenHeight);

private:
    std::unique_ptr<Content> content_;
    std::unique_ptr<SqliteSettings> settings_;
    std::unique_ptr<HeadlessAdverts> adverts_;
    std::unique_ptr<host::World> world_;
    std::unique_ptr<LogRecorder> log_;
    SceneSwitcher* switcher_ = nullptr;
    host::RenderView view_;
    bool viewStale_ = true;
};

} // namespace engine
