/*
 * Ties the engine, the script runner and the person's input into one run. After the constructor
 * has loaded the first scene, frames come from the script (`play`, `playFrame`) or by hand
 * (`step`). Touches and typing, live or replayed, pass through the same methods, which write a
 * line when a recording is on and hand the input to the widgets. Touches are laid out on the
 * screen size last set by `view` or a replayed screen line.
 */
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

// Members are initialised in the order the class declares them: `script_` is filled before the
// engine options read it, and the engine exists before `controls_` and `input_` take parts of its
// world. Reordering the fields would break this.
Run::Run(const SessionOptions& options, Script script, std::ostream& out, bool measuredClock)
    : script_(std::move(script)), engine_(std::make_unique<engine::Engine>(engineOptions(
                                      options, startScene(options, script_), out, measuredClock))),
      controls_(engine_->world()), input_(engine_->world().input(), engine_->world().time()) {
    engine_->world().audio().setLogPlays(options.logSounds);
    runner_ = std::make_unique<ScriptRunner>(*engine_, script_, out);
    runner_->onFrontEnd([this](const Command& c) { frontEnd(c); });
    // A quit here still saves the settings, since lines before it may have changed them, and
    // leaves `started_` false with no first scene loaded.
    if (!runner_->applyBefore()) {
        saveSettings();
        return;
    }
    const std::optional<std::string> scene = startScene(options, script_);
    engine_->loadNow(scene ? *scene : engine_->content()->bootstrapScene());
    started_ = true;
}

// Defined here, where ScriptRunner and Engine are complete types, as unique_ptr needs to delete
// them.
Run::~Run() = default;

void Run::play(const RunLimits& limits, const std::function<void()>& afterFrame) {
    runner_->run(limits, afterFrame);
}

bool Run::playFrame(const RunLimits& limits, const std::function<void()>& afterFrame) {
    return runner_->frame(limits, afterFrame);
}

void Run::step() {
    engine_->step();
    // The length is known only after the step. Input fed before it was written under the count
    // plus one, so here the plain count is used.
    if (recording_) {
        const host::Time& t = engine_->world().time();
        *recording_ << "frame " << t.frameCount() << " length " << exactText(t.unscaledDeltaTime()) << '\n';
        recording_->flush();
    }
}

void Run::record(std::ostream& out) {
    recording_ = &out;
    input_.record(&out);
}

void Run::frontEnd(const Command& c) {
    switch (c.op) {
    case Op::Down:
        controls_.keyUsed(c.key);
        break;
    case Op::Screen:
        width_ = c.point.x;
        height_ = c.point.y;
        break;
    case Op::Touch: {
        // A press is both down and held, a release neither, and a drag only held.
        const bool down = c.name == "press", held = c.name != "release";
        if (touch(c.point.x, c.point.y, down, held, c.finger) && down && pointer_.pressed(c.finger))
            controls_.screenUsed();
        break;
    }
    case Op::Type:
        type(c.name);
        break;
    case Op::Erase:
        erase();
        break;
    case Op::Submit:
        submit();
        break;
    default:
        break;
    }
}

void Run::type(std::string_view utf8) {
    // A quoted word cannot hold a double quote: that one is written as its code point.
    for (std::string_view rest = utf8; recording_ && !rest.empty();) {
        // The text a"b is recorded as type "a", type U+22, type "b"; the widgets still get it
        // whole below.
        const size_t quote = rest.find('"');
        if (quote > 0) *input_.line() << "type \"" << rest.substr(0, quote) << "\"\n";
        if (quote == std::string_view::npos) break;
        *input_.line() << "type U+22\n";
        rest.remove_prefix(quote + 1);
    }
    pointer_.text(utf8);
}

void Run::erase() {
    if (std::ostream* o = input_.line()) *o << "erase\n";
    pointer_.erase();
}

void Run::submit() {
    if (std::ostream* o = input_.line()) *o << "submit\n";
    pointer_.submit();
}

host::World& Run::world() { return engine_->world(); }

const host::RenderView& Run::view(int width, int height) {
    width_ = static_cast<float>(width);
    height_ = static_cast<float>(height);
    // The recorded size starts at 0 by 0, so the first view of a recording writes its screen line,
    // and later ones only on a change.
    if (recording_ && (width_ != recordedWidth_ || height_ != recordedHeight_)) {
        *input_.line() << "screen " << width << ' ' << height << '\n';
        recordedWidth_ = width_;
        recordedHeight_ = height_;
    }
    runner_->setScreen(width_, height_);
    return engine_->renderView(width_, height_);
}

bool Run::touch(float x, float y, bool down, bool held, int finger) {
    if (std::ostream* o = input_.line())
        *o << "touch " << finger
           << (down   ? " press "
               : held ? " drag "
                      : " release ")
           << exactText(x) << ' ' << exactText(y) << '\n';
    const bool taken =
        pointer_.pointer(host::layoutScreen(engine_->world(), width_, height_), {x, y}, down, held, finger);
    // Whether this touch may look is settled where it starts.
    if (down && held) look().press(taken, finger);
    if (!held) look().release(finger);
    return taken;
}

PointerLook& Run::look() {
    // Applied on each access, so a scene that takes the pointer differently drops an old drag or
    // capture before the caller acts on it.
    look_.setUse(engine_->world().scenes().activePointer());
    return look_;
}

void Run::saveSettings() { engine_->saveSettings(); }

std::size_t Run::logWritten() const { return engine_->log().written(); }

std::size_t Run::logSize() const { return engine_->log().entries().size(); }

// `entry` counts within the entries kept and must be below `logSize`; `logWritten` can be larger
// and is no index.
host::LogLevel Run::logLevel(std::size_t entry) const { return engine_->log().entries()[entry].level; }

std::string Run::logLine(std::size_t entry) const {
    return engine::LogRecorder::format(engine_->log().entries()[entry]);
}

} // namespace app
