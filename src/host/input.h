#pragma once
// Keys, mouse buttons, and named axes and buttons from the content's input
// configuration; pressed this frame and held.
#include "host/math.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Key names as written in scripts and the input configuration ("Q", "LeftShift", "Space").
enum class Key : int {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

struct AxisConfig {
    std::string name;
    Key positive = Key::None, negative = Key::None;
    Key altPositive = Key::None, altNegative = Key::None;
    float gravity = 3;     // units per second back to 0 when no key is held
    float sensitivity = 3; // units per second towards a held key
    bool snap = true;      // jump to 0 when the opposite key is pressed
};

struct ButtonConfig {
    std::string name;
    std::vector<Key> keys;
    int mouseButton = -1;
};

struct InputConfig {
    std::vector<AxisConfig> axes;
    std::vector<ButtonConfig> buttons;
};

class Input {
public:
    void configure(InputConfig config);
    const InputConfig& config() const { return config_; }

    bool getKey(Key k) const { return held_[index(k)]; }
    bool getKeyDown(Key k) const { return down_[index(k)]; }
    bool getKeyUp(Key k) const { return up_[index(k)]; }
    bool getMouseButton(int b) const { return valid(b) && mouseHeld_[b]; }
    bool getMouseButtonDown(int b) const { return valid(b) && mouseDown_[b]; }
    bool getMouseButtonUp(int b) const { return valid(b) && mouseUp_[b]; }
    // Smoothed value in [-1, 1] for keyboard axes; set values as given. Of
    // axes configured under one name, the first answers.
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    bool hasAxis(std::string_view name) const;
    bool hasButton(std::string_view name) const;
    Vec2 mousePosition() const { return mousePosition_; }

    // Feeding, between frames (runner, kits, tests).
    void keyDown(Key k);
    void keyUp(Key k);
    void mouseDown(int b);
    void mouseUp(int b);
    // An axis value set from outside (joysticks, scripts) wins over its keys
    // until cleared.
    void setAxis(std::string_view name, float value);
    void clearAxis(std::string_view name);
    void setMousePosition(Vec2 p) { mousePosition_ = p; }

    // Frame boundary: latch what was fed, advance smoothing by `dt` real seconds.
    void beginFrame(float dt);

private:
    static constexpr int kKeys = static_cast<int>(Key::Count);
    static constexpr int kMouse = 3;
    static int index(Key k) { return static_cast<int>(k); }
    static bool valid(int b) { return b >= 0 && b < kMouse; }
    const ButtonConfig* button(std::string_view name) const;
    const AxisConfig* axis(std::string_view name) const;
    float rawFromKeys(const AxisConfig& a) const;
    // The value set from outside for an axis name, if any.
    const float* setValue(std::string_view name) const;

    InputConfig config_;
    // Per configured axis, in configuration order.
    std::vector<float> smoothed_;
    // The first axis configured under each name.
    std::map<std::string, std::size_t, std::less<>> axisByName_;
    bool held_[kKeys] = {}, down_[kKeys] = {}, up_[kKeys] = {};
    bool pendingDown_[kKeys] = {}, pendingUp_[kKeys] = {}, pendingHeld_[kKeys] = {};
    bool mouseHeld_[kMouse] = {}, mouseDown_[kMouse] = {}, mouseUp_[kMouse] = {};
    bool pendingMouseDown_[kMouse] = {}, pendingMouseUp_[kMouse] = {}, pendingMouseHeld_[kMouse] = {};
    std::map<std::string, float, std::less<>> overrides_;
    Vec2 mousePosition_;
};

} // namespace host
