#pragma once
// What touches do to the game's widgets: a press on a button clicks it when
// released over it, a press on a text field focuses it (leaving the last one
// ends its edit), a press on an on-screen stick drags its knob until released,
// one on the steering wheel turns it round its centre, and a held axis button
// holds its axis until released. A press goes only to the topmost widget under
// it that takes presses (host::hitTest): a blocking image over a button, such
// as a level's lock, takes the press and the button never sees it.
// No graphics here, so it runs in tests without a display.
#include "host/handle.h"
#include "host/ui_layout.h"

#include <string_view>
#include <vector>

namespace host {
class GameObject;
class InputField;
} // namespace host

class OnScreenJoystick;

namespace app {

// The knob's centre for a stick deflection, inside the stick's rect.
host::Vec2 joystickKnob(const host::UiRect& stick, host::Vec2 deflection);

class UiPointer {
public:
    // A touch at screen pixel (x, y), origin top-left: `down` on the frame it
    // starts, `held` while it lasts. True when it began on a widget that takes
    // presses, so the rest of the touch belongs to the interface.
    bool pointer(const std::vector<host::UiElement>& layout, host::Vec2 p, bool down, bool held);
    // Typed text into the focused field; `erase` removes its last character,
    // `submit` ends the edit.
    void text(std::string_view utf8);
    void erase();
    void submit();

    host::InputField* focused() const;
    // The object of the focused field, for drawing it focused.
    const host::GameObject* focusedObject() const;
    // Whether typed keys belong to a text field rather than the game.
    bool typing() const { return focused() != nullptr; }
    // The button or stick a touch is pressing, for drawing it pressed.
    host::GameObject* pressed() const { return pressed_.get(); }

private:
    void focus(host::InputField* field);
    void grab(const std::vector<host::UiElement>& layout, host::Vec2 p);
    void drag(const std::vector<host::UiElement>& layout, host::Vec2 p);

    host::Ref<host::GameObject> pressed_;
    host::Ref<host::InputField> focused_;
    bool holding_ = false;
    bool captured_ = false; // the touch began on the interface
};

} // namespace app
