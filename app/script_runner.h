#pragma once
// Plays a checked script against a running engine: feeds input between
// frames, applies commands at the start of the frame they fall on, prints
// probes, and decides when the run is over.
//
// The runner checks a whole script (syntax, keys, kinds, fields, operations, value types and ranges) and the
// content before the settings database is opened, so a failed start writes nothing. A command applied
// between frames logs with the stamp of the last finished frame.
#include "script.h"
#include "session_options.h"
#include "ui_pointer.h"

#include "engine/engine.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

class ScriptRunner {
public:
    ScriptRunner(engine::Engine& engine, const Script& script, std::ostream& out);

    // The `before` lines; false when one of them was `quit`.
    bool applyBefore();
    // Lines for the front end rather than the game (a key going down, the
    // screen's size, touches on its widgets and typing into its fields): recorded play is replayed
    // through the same front end that recorded it.
    void onFrontEnd(std::function<void(const Command&)> frontEnd) { frontEnd_ = std::move(frontEnd); }
    // Frames until `quit`, the game quits, a limit is reached or, without
    // limits, the frame on which the last timed command was applied.
    void run(const RunLimits& limits, const std::function<void()>& afterFrame = {});
    // One frame of `run`, for a loop the caller drives (a browser's); false
    // when the run is over, as `run` would return.
    bool frame(const RunLimits& limits, const std::function<void()>& afterFrame = {});
    // The screen `tap` presses on, in pixels: the window's, else the widgets' 1280x720 reference.
    void setScreen(float width, float height) { screen_ = {width, height}; }

private:
    struct Release {
        enum class Kind { Key, Mouse, Axis } kind;
        host::Key key = host::Key::None;
        int mouse = 0;
        std::string axis;
        int frame = 0;  // due at the start of this frame, or
        double at = -1; // at the first frame start at or after this unscaled time
    };

    // Indices of the timed commands that fall on this frame, in script order.
    std::vector<size_t> takeDue(int frame, double now);
    void releaseDue(int frame, double now);
    // False for `quit`.
    bool apply(const Command& c, int frame, double now);
    void tap(const Command& c);
    void probe(const Command& c);
    std::optional<std::string> velocityText(const Command& c, host::GameObject& o);
    std::optional<std::string> animatorText(const Command& c, host::GameObject& o);
    host::GameObject* object(const Command& c);
    host::Component* component(const Command& c);
    void miss(const Command& c, const std::string& what);

    engine::Engine& engine_;
    const Script& script_;
    std::ostream& out_;
    // Timed commands by frame number and by time, each with a cursor at the
    // first one not yet applied, so a frame only looks at what falls on it.
    std::vector<size_t> byFrame_, byTime_;
    size_t nextByFrame_ = 0, nextByTime_ = 0;
    std::vector<Release> releases_;
    std::function<void(const Command&)> frontEnd_;
    host::Vec2 screen_{1280, 720};
    UiPointer taps_;
};

} // namespace app
