#include "ui_pointer.h"

#include "host/ui.h"
#include "host/world.h"
#include "kits/car/axis_button.h"
#include "kits/car/steering_wheel.h"
#include "kits/joystick/on_screen_joystick.h"

#include <algorithm>
#include <string>

namespace app {

namespace {

bool live(const host::Component* c) { return c && c->isActiveAndEnabled(); }

bool takesTouches(const host::GameObject& o) {
    return live(o.getComponent<host::Button>()) || live(o.getComponent<host::InputField>()) ||
           live(o.getComponent<OnScreenJoystick>()) || live(o.getComponent<SteeringWheel>()) ||
           live(o.getComponent<AxisButton>());
}

// The touch's place from the centre of the widget's rect, y up.
host::Vec2 fromCentre(const host::UiElement& e, host::Vec2 p) {
    const host::Vec2 c = e.rect.center();
    return {p.x - c.x, c.y - p.y};
}

// What a touch holds lets go when the touch ends or is lost.
void letGo(host::GameObject* o) {
    if (!o) return;
    if (auto* stick = o->getComponent<OnScreenJoystick>()) stick->release();
    if (auto* wheel = o->getComponent<SteeringWheel>()) wheel->release();
    if (auto* button = o->getComponent<AxisButton>()) button->release();
}

const host::UiElement* elementOf(const std::vector<host::UiElement>& layout, const host::GameObject* o) {
    for (const host::UiElement& e : layout)
        if (e.object == o) return &e;
    return nullptr;
}

host::GameObject* hitObject(const std::vector<host::UiElement>& layout, host::Vec2 p) {
    const int at = host::hitTest(layout, p, takesTouches);
    return at >= 0 ? layout[static_cast<std::size_t>(at)].object : nullptr;
}

float stickRadius(const host::UiRect& r) { return std::min(r.w, r.h) / 2; }

// How far the knob travels from the centre, as a share of the stick's radius.
constexpr float kKnobTravel = 0.6f;

} // namespace

host::Vec2 joystickKnob(const host::UiRect& stick, host::Vec2 deflection) {
    const float travel = stickRadius(stick) * kKnobTravel;
    return stick.center() + host::Vec2(deflection.x, -deflection.y) * travel;
}

bool UiPointer::pointer(const std::vector<host::UiElement>& layout, host::Vec2 p, bool down, bool held) {
    if (down) {
        if (holding_) {
            // A new touch without the old one's end: let the old one go without clicking.
            letGo(pressed_.get());
            pressed_ = nullptr;
        }
        host::GameObject* hit = hitObject(layout, p);
        captured_ = hit != nullptr;
        // A blocking image on top takes the press and does nothing with it.
        host::GameObject* target = hit && takesTouches(*hit) ? hit : nullptr;
        auto* field = target ? target->getComponent<host::InputField>() : nullptr;
        focus(live(field) ? field : nullptr);
        pressed_ = live(field) ? nullptr : target;
        holding_ = true;
        grab(layout, p);
        drag(layout, p);
        if (held) return captured_;
    } else if (!holding_) {
        return false;
    } else if (held) {
        drag(layout, p);
        return captured_;
    }

    holding_ = false;
    host::GameObject* released = pressed_.get();
    pressed_ = nullptr;
    if (!released) return captured_;
    letGo(released);
    // Released over the same button, with nothing that blocks presses over it.
    auto* button = released->getComponent<host::Button>();
    if (live(button) && hitObject(layout, p) == released) button->click();
    return captured_;
}

void UiPointer::grab(const std::vector<host::UiElement>& layout, host::Vec2 p) {
    host::GameObject* o = pressed_.get();
    if (!o) return;
    if (auto* button = o->getComponent<AxisButton>(); live(button)) button->press();
    auto* wheel = o->getComponent<SteeringWheel>();
    const host::UiElement* e = elementOf(layout, o);
    if (live(wheel) && e) wheel->grab(fromCentre(*e, p));
}

void UiPointer::drag(const std::vector<host::UiElement>& layout, host::Vec2 p) {
    if (auto* wheel = pressed_ ? pressed_->getComponent<SteeringWheel>() : nullptr) {
        const host::UiElement* e = elementOf(layout, pressed_.get());
        if (live(wheel) && e)
            wheel->drag(fromCentre(*e, p));
        else
            wheel->release();
        return;
    }
    auto* stick = pressed_ ? pressed_->getComponent<OnScreenJoystick>() : nullptr;
    if (!stick) return;
    const host::UiElement* e = elementOf(layout, pressed_.get());
    const float r = e ? stickRadius(e->rect) : 0;
    if (!live(stick) || r <= 0) {
        stick->release();
        pressed_ = nullptr;
        return;
    }
    const host::Vec2 c = e->rect.center();
    host::Vec2 d((p.x - c.x) / r, (c.y - p.y) / r);
    if (d.sqrMagnitude() > 1) d = d.normalized();
    stick->stick = d;
}

host::InputField* UiPointer::focused() const { return focused_.get(); }

const host::GameObject* UiPointer::focusedObject() const {
    const host::InputField* field = focused_.get();
    return field ? &field->gameObject() : nullptr;
}

void UiPointer::focus(host::InputField* field) {
    host::InputField* old = focused_.get();
    focused_ = field;
    if (old && old != field) old->endEdit();
}

void UiPointer::text(std::string_view utf8) {
    host::InputField* field = focused_.get();
    if (live(field) && field->interactable) field->text += utf8;
}

void UiPointer::erase() {
    host::InputField* field = focused_.get();
    if (!live(field) || !field->interactable || field->text.empty()) return;
    std::string& t = field->text;
    // Back over continuation bytes to the start of the last character.
    std::size_t at = t.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(t[at]) & 0xC0) == 0x80)
        --at;
    t.erase(at);
}

void UiPointer::submit() { focus(nullptr); }

} // namespace app
