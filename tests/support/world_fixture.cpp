/*
 * Makes, replaces and tears down the engine behind a test context. Opening empties the scratch
 * folder before starting, while a restart only starts, so a settings file there survives it.
 * Either way the old engine is closed before the new one is built.
 */
#include "support/world_fixture.h"

#include "engine/engine.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace testing_support {

// The optional holds the engine inside the slot's own allocation, so a new engine is built at the
// same address as the last.
struct TestContext::EngineSlot {
    std::optional<engine::Engine> engine;
};

TestContext::TestContext(ContextOptions options)
    : engine_(std::make_unique<EngineSlot>()), options_(std::move(options)) {
    open();
}

TestContext::~TestContext() { close(); }

void TestContext::open(std::uint64_t seed) {
    options_.seed = seed;
    folder_.clear();
    start();
}

engine::Engine& TestContext::engine() { return engine_->engine.value(); }

host::World& TestContext::world() { return engine().world(); }

engine::LogRecorder& TestContext::log() { return engine().log(); }

void TestContext::step(int frames) { engine().step(frames); }

void TestContext::load(const std::string& scene) {
    // Raw string literals often begin with a line break, so "\n {" still counts as JSON; a blank
    // text is taken as a name.
    const auto first = scene.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && scene[first] == '{')
        engine().loadJson(scene);
    else
        engine().loadNow(scene);
}

host::GameObject& TestContext::object(const std::string& path) {
    host::GameObject* o = world().findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

std::vector<std::string> TestContext::logTexts() {
    std::vector<std::string> out;
    for (const auto& e : log().entries())
        out.push_back(e.text);
    return out;
}

void TestContext::start() {
    close();
    engine::EngineOptions o;
    o.content = options_.content;
    o.startScene = options_.startScene;
    if (options_.settings == SettingsStore::File) o.settings = (folder_ / "settings.db").string();
    o.seed = options_.seed;
    o.frameRate = options_.frameRate;
    o.clock = options_.clock;
    o.logEcho = options_.logEcho;
    engine_->engine.emplace(o);
    if (options_.targetFrameRate > 0) world().time().setTargetFrameRate(options_.targetFrameRate);
    if (options_.startScene) engine().loadNow(*options_.startScene);
}

void TestContext::close() {
    // The engine goes before the statics are put back, so its teardown cannot dirty them again. On
    // the first open the slot is empty and just the resets run.
    engine_->engine.reset();
    for (const auto& reset : options_.resets)
        reset();
}

} // namespace testing_support
