/*
 * Turns key, mouse and axis events into a steady state for each frame. Key and mouse events touch
 * only the pending arrays; beginFrame copies those into the current ones, clears the one-frame
 * edges and then moves the smoothed axes. Values from setAxis are the exception: both axis reads
 * return them at once. configure supplies the named axes and buttons and starts the smoothed
 * values from zero.
 */
#include "host/input.h"

#include <algorithm>
#include <array>

namespace host {

namespace {

// Indexed by the number of the Key, so the order must match the enum; keyFromName also relies on A
// being at 1 and Alpha0 at 27.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {
    "None",        "A",
    "B",           "C",
    "D",           "E",
    "F",           "G",
    "H",           "I",
    "J",           "K",
    "L",           "M",
    "N",           "O",
    "P",           "Q",
    "R",           "S",
    "T",           "U",
    "V",           "W",
    "X",           "Y",
    "Z",           "Alpha0",
    "Alpha1",      "Alpha2",
    "Alpha3",      "Alpha4",
    "Alpha5",      "Alpha6",
    "Alpha7",      "Alpha8",
    "Alpha9",      "Space",
    "Return",      "Escape",
    "Tab",         "Backspace",
    "LeftShift",   "RightShift",
    "LeftControl", "RightControl",
    "LeftAlt",     "RightAlt",
    "UpArrow",     "DownArrow",
    "LeftArrow",   "RightArrow",
    "F1",          "F2",
    "F3",          "F4",
    "F5",          "F6",
    "F7",          "F8",
    "F9",          "F10",
    "F11",         "F12"};

bool held(const bool* keys, Key k) { return k != Key::None && keys[static_cast<int>(k)]; }

} // namespace

// Tries the full names first, from 1 so that "None" gives no key, then a single lower-case letter
// or digit: 'c' gives 1 + 2 = 3, "C", and '5' gives 27 + 5 = 32, "Alpha5".
std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return static_cast<Key>(1 + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<Key>(27 + (name[0] - '0'));
    return std::nullopt;
}

std::string_view keyName(Key key) { return kNames[static_cast<size_t>(key)]; }

void Input::configure(InputConfig config) {
    config_ = std::move(config);
    smoothed_.assign(config_.axes.size(), 0.0f);
    axisByName_.clear();
    // emplace keeps the first entry, so of two axes with one name the later cannot be read by
    // name.
    for (std::size_t i = 0; i < config_.axes.size(); ++i)
        axisByName_.emplace(config_.axes[i].name, i);
}

void Input::keyDown(Key k) {
    pendingDown_[index(k)] = true;
    pendingHeld_[index(k)] = true;
}

void Input::keyUp(Key k) {
    // A release counts only for a key that was down. A key pressed and released between two frames
    // shows both down_ and up_ in the next one, with held_ false.
    if (pendingHeld_[index(k)] || held_[index(k)]) pendingUp_[index(k)] = true;
    pendingHeld_[index(k)] = false;
}

void Input::mouseDown(int b) {
    if (!valid(b)) return;
    pendingMouseDown_[b] = true;
    pendingMouseHeld_[b] = true;
}

void Input::mouseUp(int b) {
    if (!valid(b)) return;
    if (pendingMouseHeld_[b] || mouseHeld_[b]) pendingMouseUp_[b] = true;
    pendingMouseHeld_[b] = false;
}

void Input::setAxis(std::string_view name, float value) {
    overrides_.insert_or_assign(std::string(name), value);
}

void Input::clearAxis(std::string_view name) {
    auto it = overrides_.find(name);
    if (it != overrides_.end()) overrides_.erase(it);
}

void Input::beginFrame(float dt) {
    for (int i = 0; i < kKeys; ++i) {
        down_[i] = pendingDown_[i];
        up_[i] = pendingUp_[i];
        held_[i] = pendingHeld_[i];
        pendingDown_[i] = pendingUp_[i] = false;
    }
    for (int b = 0; b < kMouse; ++b) {
        mouseDown_[b] = pendingMouseDown_[b];
        mouseUp_[b] = pendingMouseUp_[b];
        mouseHeld_[b] = pendingMouseHeld_[b];
        pendingMouseDown_[b] = pendingMouseUp_[b] = false;
    }
    for (std::size_t i = 0; i < config_.axes.size(); ++i) {
        const AxisConfig& a = config_.axes[i];
        // Needs the held_ values copied above. A set value feeds the smoothing too, so after
        // clearAxis the axis glides on from there instead of jumping.
        const float* set = setValue(a.name);
        const float raw = set ? *set : rawFromKeys(a);
        float& v = smoothed_[i];
        // At rest v falls back at the rate of gravity, otherwise it nears raw at that of
        // sensitivity: with sensitivity 3 and dt 0.1 the step is 0.3.
        if (raw == 0) {
            v = moveTowards(v, 0, a.gravity * dt);
        } else {
            // With v at 0.6 and raw at -1 the product is negative, so the reversal starts from 0
            // instead of first working off the 0.6.
            if (a.snap && v * raw < 0) v = 0;
            v = moveTowards(v, raw, a.sensitivity * dt);
        }
    }
}

const float* Input::setValue(std::string_view name) const {
    if (overrides_.empty()) return nullptr;
    auto it = overrides_.find(name);
    return it == overrides_.end() ? nullptr : &it->second;
}

// Opposite keys cancel to 0; a key and its alternative together still count as 1.
float Input::rawFromKeys(const AxisConfig& a) const {
    float v = 0;
    if (held(held_, a.positive) || held(held_, a.altPositive)) v += 1;
    if (held(held_, a.negative) || held(held_, a.altNegative)) v -= 1;
    return v;
}

const AxisConfig* Input::axis(std::string_view name) const {
    auto it = axisByName_.find(name);
    return it == axisByName_.end() ? nullptr : &config_.axes[it->second];
}

float Input::getAxisRaw(std::string_view name) const {
    if (const float* set = setValue(name)) return *set;
    const AxisConfig* a = axis(name);
    return a ? rawFromKeys(*a) : 0.0f;
}

// A set value skips the smoothing and is returned even for a name that has no configured axis.
float Input::getAxis(std::string_view name) const {
    if (const float* set = setValue(name)) return *set;
    auto it = axisByName_.find(name);
    return it == axisByName_.end() ? 0.0f : smoothed_[it->second];
}

bool Input::hasAxis(std::string_view name) const { return setValue(name) || axis(name); }

const ButtonConfig* Input::button(std::string_view name) const {
    for (const ButtonConfig& b : config_.buttons)
        if (b.name == name) return &b;
    return nullptr;
}

bool Input::hasButton(std::string_view name) const { return button(name) != nullptr; }

bool Input::getButton(std::string_view name) const {
    const ButtonConfig* b = button(name);
    if (!b) return false;
    if (b->mouseButton >= 0 && getMouseButton(b->mouseButton)) return true;
    return std::any_of(b->keys.begin(), b->keys.end(), [&](Key k) { return getKey(k); });
}

bool Input::getButtonDown(std::string_view name) const {
    const ButtonConfig* b = button(name);
    if (!b) return false;
    if (b->mouseButton >= 0 && getMouseButtonDown(b->mouseButton)) return true;
    return std::any_of(b->keys.begin(), b->keys.end(), [&](Key k) { return getKeyDown(k); });
}

// With several bindings, letting go of one reports a release even while another is still held.
bool Input::getButtonUp(std::string_view name) const {
    const ButtonConfig* b = button(name);
    if (!b) return false;
    if (b->mouseButton >= 0 && getMouseButtonUp(b->mouseButton)) return true;
    return std::any_of(b->keys.begin(), b->keys.end(), [&](Key k) { return getKeyUp(k); });
}

} // namespace host
