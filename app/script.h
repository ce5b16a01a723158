#pragma once
// A runner script: timed commands read and checked in full before a run
// starts, so a bad line never reaches the game.
#include "script_values.h"

#include "host/input.h"
#include "host/printable.h"
#include "host/reflect.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// "FILE:LINE: what is wrong".
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& message) : std::runtime_error(host::printable(message)) {}
};

enum class When { Before, At, Frame };

// How many fingers a touch line may name: 0 to kFingers - 1.
constexpr int kFingers = 10;

enum class Op {
    Press,
    Hold,
    Down,
    Release,
    MousePress,
    MouseHold,
    MouseDown,
    MouseRelease,
    Pointer,
    Axis,
    ClearAxis,
    FrameLength,
    Screen,
    Touch,
    Type,
    Erase,
    Submit,
    Call,
    Set,
    SetStatic,
    Setting,
    Click,
    Tap,
    Load,
    Quit,
    ProbeField,
    ProbeStatic,
    ProbeSetting,
    ProbeActive,
    ProbePosition,
    ProbeText,
    ProbeVelocity,
    ProbeAnimator,
    ProbeTimeScale,
    ProbeVolume,
    ProbeBanner,
    ProbeAdvert,
};

struct Command {
    int line = 0;
    When when = When::Before;
    double at = 0; // unscaled seconds, for When::At
    int frame = 0; // for When::Frame
    Op op = Op::Quit;

    std::string object; // an object path
    std::string name;   // axis, setting key, scene or animator parameter
    std::string probe;  // a probe's text after "probe "
    host::Key key = host::Key::None;
    int mouse = 0;
    int finger = 0;     // a touch's finger, 0 (the mouse's) when a line names none
    float amount = 0;   // an axis value
    host::Vec2 point;   // a pointer or touch position, or a screen size
    float seconds = -1; // hold time, or how long an axis stays set; negative: none
    const host::TypeInfo* type = nullptr;
    const host::FieldInfo* field = nullptr;
    const host::OperationInfo* operation = nullptr;
    ScriptValue value;
    bool hasValue = false;
    host::Value setting;
};

struct Script {
    std::vector<Command> commands;
    // The scene it is written for, from a first line "# scene: NAME".
    std::optional<std::string> scene;
    // Whether it touches the widgets itself (recorded play does), so a window
    // need not point its mouse lines at them too.
    bool touches() const;
};

// `file` names the script in messages. Throws ScriptError for the first bad line.
Script parseScript(std::string_view text, const std::string& file);
Script readScript(const std::filesystem::path& file);

} // namespace app
