#pragma once
// A started run: the engine on the content and settings, the script's
// `before` lines applied and the first scene loaded. `triform run` and every
// front end start a run this one way. A front end reaches the game only
// through what this offers (no engine header here): the render view to draw,
// the input to feed, the control mode policy, the widgets' touches, the
// pointer's look rule, and for
// the developer overlay the world's objects (host/ interfaces) and the log.
#include "pointer_look.h"
#include "run_input.h"
#include "script.h"
#include "session_options.h"
#include "ui_pointer.h"

#include "host/log.h"
#include "host/render_view.h"
#include "host/world.h"
#include "kits/vehicle/control_mode_policy.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace app {

class ScriptRunner;

// The scene a run starts in: the SCENE argument, else the scene the script
// names, else none (the content's bootstrap scene).
std::optional<std::string> startScene(const SessionOptions& options, const Script& script);

class Run {
public:
    // Throws ScriptError, engine::ContentError or engine::SettingsError for a
    // start that cannot go ahead; nothing is written to the settings then.
    // `measuredClock`: frames last the real time they take (a window played
    // by hand), else the fixed frame of the options' rate.
    Run(const SessionOptions& options, Script script, std::ostream& out, bool measuredClock = false);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // False when a `before` line quit: nothing is to be run.
    bool started() const { return started_; }
    const Script& script() const { return script_; }

    // The script's frames, as `triform run` plays them.
    void play(const RunLimits& limits, const std::function<void()>& afterFrame = {});
    // One frame of `play`; false when the script's run is over.
    bool playFrame(const RunLimits& limits, const std::function<void()>& afterFrame = {});
    // One frame, for a run played by hand.
    void step();

    // What a front end feeds the game; see RunInput.
    RunInput& input() { return input_; }
    // From now on, what the person does and each frame's length go to `out`
    // as a runner script that replays the run (`triform run --script`).
    void record(std::ostream& out);

    host::World& world();
    engine::Engine& engine() { return *engine_; }

    // The last frame as seen on a screen of this size in pixels.
    const host::RenderView& view(int width, int height);
    ControlModePolicy& controls() { return controls_; }

    // A finger's touch at screen pixel (x, y) on the widgets as last viewed
    // (the mouse is finger 0); see UiPointer. One that begins off every widget
    // is a look drag (PointerLook).
    bool touch(float x, float y, bool down, bool held, int finger = 0);
    UiPointer& pointer() { return pointer_; }
    // Typing into the focused field (see UiPointer), recorded with the run.
    void type(std::string_view utf8);
    void erase();
    void submit();
    // What the pointer's motion feeds, under the active scene's pointer setting.
    PointerLook& look();

    // Commits the settings writes still queued, waiting a bounded time for the
    // file; throws engine::SettingsNotSaved naming what was lost.
    void saveSettings();

    // The latest entries of the run's log (the recorder keeps a bounded
    // history), and how many were written in all.
    std::size_t logWritten() const;
    std::size_t logSize() const;
    host::LogLevel logLevel(std::size_t entry) const;
    std::string logLine(std::size_t entry) const;

private:
    // A replayed line for the front end (ScriptRunner::onFrontEnd).
    void frontEnd(const Command& c);

    Script script_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<ScriptRunner> runner_;
    ControlModePolicy controls_;
    UiPointer pointer_;
    RunInput input_;
    std::ostream* recording_ = nullptr;
    PointerLook look_;
    float width_ = 0, height_ = 0;
    float recordedWidth_ = 0, recordedHeight_ = 0;
    bool started_ = false;
};

} // namespace app
