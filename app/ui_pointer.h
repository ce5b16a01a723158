#pragma once
// What touches do to the game's widgets: a press on a button clicks it when
// released over it, a press on a text field focuses it (leaving the last one
// ends its edit), a press on an on-screen stick drags its knob until released,
// one on the steering wheel turns it round its centre, and a held axis button
// holds its axis until released. A press goes only to the topmost widget under
// it that takes presses (host::hitTest): a blocking image over a button, such
// as a level's lock, takes the press and the button never sees it.
// Each finger has a press of its own (the mouse is finger 0), so a thumb on
// the stick and another on Fire act together, and one finger's release ends
// only its own press. A widget one finger holds is not another's: a second
// finger on it is the interface's touch and does nothing. Fields share one
// focus, which a press of any finger moves.
// No graphics here, so it runs in tests without a display.
#include "host/handle.h"
#include "host/ui_layout.h"

#include <map>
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
    // A finger's touch at screen pixel (x, y), origin top-left: `down` on the
    // frame it starts, `held` while it lasts. True when it began on a widget
    // that takes presses, so the rest of the touch belongs to the interface.
    bool pointer(const std::vector<host::UiElement>& layout, host::Vec2 p, bool down, bool held,
                 int finger = 0);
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
    // The button or stick a finger is pressing.
    host::GameObject* pressed(int finger = 0) const;
    // Whether any finger presses `o`, for drawing it pressed.
    bool isPressed(const host::GameObject* o) const;

private:
    struct Press {
        host::Ref<host::GameObject> object;
        bool captured = false; // the touch began on the interface
    };

    void focus(host::InputField* field);
    // Whether a finger other than `finger` holds `o`.
    bool heldByAnother(const host::GameObject* o, int finger) const;

    std::map<int, Press> presses_; // by finger, while it is down
    host::Ref<host::InputField> focused_;
};

} // namespace app
