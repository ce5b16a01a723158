/*
 * Turns SDL events into key, mouse and scroll input for the game. Events arrive through `event`,
 * which remembers the keys and buttons held down so that a press reaches the game once and is
 * matched by one release. Wheel motion piles up until `beginFrame` hands it over as an axis value.
 * `releaseAll` uses the same held sets to let everything go.
 */
#include "input_feed.h"

namespace window {

namespace {

// SDL numbers the middle button 2 and the right 3, the reverse of the order here, so they are
// mapped by name.
int buttonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

// The content's input configuration spells it with spaces.
std::string_view scrollAxis(const app::RunInput& input) {
    return input.hasAxis("Mouse Scroll Wheel") ? "Mouse Scroll Wheel" : "Mouse ScrollWheel";
}

} // namespace

std::optional<host::Key> keyFromScancode(SDL_Scancode code) {
    using host::Key;
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // SDL puts 0 after 9, so this run covers 1 to 9 and the switch below handles 0. These range
    // mappings rely on `Key` listing its members in the same order.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
    case SDL_SCANCODE_0:
        return Key::Alpha0;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightControl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_UP:
        return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
        return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
        return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return Key::RightArrow;
    default:
        return std::nullopt;
    }
}

void InputFeed::event(const SDL_Event& e, app::RunInput& input, int windowHeight) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const auto key = keyFromScancode(e.key.keysym.scancode);
        if (!key || e.key.repeat) return;
        // The set changes only on a real transition, so a second down, or an up for a key not
        // held, is dropped.
        if (e.type == SDL_KEYDOWN && keys_.insert(*key).second) input.keyDown(*key);
        if (e.type == SDL_KEYUP && keys_.erase(*key)) input.keyUp(*key);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int b = buttonIndex(e.button.button);
        if (b < 0) return;
        if (e.type == SDL_MOUSEBUTTONDOWN && buttons_.insert(b).second) input.mouseDown(b);
        if (e.type == SDL_MOUSEBUTTONUP && buttons_.erase(b)) input.mouseUp(b);
        return;
    }
    case SDL_MOUSEMOTION:
        // Screen pixels from the bottom-left corner, as the game reads them.
        input.setMousePosition(
            {static_cast<float>(e.motion.x), static_cast<float>(windowHeight - e.motion.y)});
        return;
    case SDL_MOUSEWHEEL:
        scroll_ += e.wheel.preciseY;
        return;
    default:
        return;
    }
}

void InputFeed::beginFrame(app::RunInput& input) {
    // Set on every call, even with no scrolling, so the axis falls back to zero; a total of 3
    // gives 0.3.
    input.setAxis(scrollAxis(input), scroll_ * 0.1f);
    scroll_ = 0;
}

void InputFeed::releaseAll(app::RunInput& input) {
    for (host::Key k : keys_)
        input.keyUp(k);
    for (int b : buttons_)
        input.mouseUp(b);
    // With the sets empty, a release that SDL reports later for one of these keys or buttons is
    // ignored.
    keys_.clear();
    buttons_.clear();
    scroll_ = 0;
    input.clearAxis(scrollAxis(input));
}

} // namespace window
