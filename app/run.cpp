#include "run.h"

#include "script_runner.h"

#include "engine/engine.h"

namespace app {

namespace {

engine::EngineOptions engineOptions(const SessionOptions& options, const std::optional<std::string>& scene,
                                    std::ostream& out, bool measuredClock) {
    engine::EngineOptions e;
    e.content = options.content;
    // Checked before the engine opens the settings, so a mistyped name leaves no database behind.
    e.startScene = scene;
    e.settings = options.settings;
    e.seed = options.seed;
    e.frameRate = options.fps;
    e.logEcho = &out;
    if (measuredClock) e.clock = engine::FrameClock::measured();
    return e;
}

} // namespace

std::optional<std::string> startScene(const SessionOptions& options, const Script& script) {
    return options.scene ? options.scene : script.scene;
}

Run::Run(const SessionOptions& options, Script script, std::ostream& out, bool measuredClock)
    : script_(std::move(script)), engine_(std::make_unique<engine::Engine>(engineOptions(
                                      options, startScene(options, script_), out, measuredClock))),
      controls_(engine_->world()) {
    engine_->world().audio().setLogPlays(options.logSounds);
    runner_ = std::make_unique<ScriptRunner>(*engine_, script_, out);
    if (!runner_->applyBefore()) return;
    const std::optional<std::string> scene = startScene(options, script_);
    engine_->loadNow(scene ? *scene : engine_->content()->bootstrapScene());
    started_ = true;
}

Run::~Run() = default;

void Run::play(const RunLimits& limits, const std::function<void()>& afterFrame) {
    runner_->run(limits, afterFrame);
}

void Run::step() { engine_->step(); }

host::World& Run::world() { return engine_->world(); }

const host::RenderView& Run::view(int width, int height) {
    width_ = static_cast<float>(width);
    height_ = static_cast<float>(height);
    runner_->setScreen(width_, height_);
    return engine_->renderView(width_, height_);
}

bool Run::touch(float x, float y, bool down, bool held) {
    const bool taken =
        pointer_.pointer(host::layoutScreen(engine_->world(), width_, height_), {x, y}, down, held);
    // Whether this touch may look is settled where it starts.
    if (down && held) look().press(taken);
    if (!held) look().release();
    return taken;
}

PointerLook& Run::look() {
    look_.setUse(engine_->world().scenes().activePointer());
    return look_;
}

std::size_t Run::logSize() const { return engine_->log().entries().size(); }

host::LogLevel Run::logLevel(std::size_t entry) const { return engine_->log().entries()[entry].level; }

std::string Run::logLine(std::size_t entry) const {
    return engine::LogRecorder::format(engine_->log().entries()[entry]);
}

} // namespace app
