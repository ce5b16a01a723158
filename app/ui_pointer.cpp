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

void grab(const std::vector<host::UiElement>& layout, host::GameObject* o, host::Vec2 p) {
    if (!o) return;
    if (auto* button = o->getComponent<AxisButton>(); live(button)) button->press();
    auto* wheel = o->getComponent<SteeringWheel>();
    const host::UiElement* e = elementOf(layout, o);
    if (live(wheel) && e) wheel->grab(fromCentre(*e, p));
}

// False when the press lets go of what it held: a stick switched off or gone from the screen.
bool drag(const std::vector<host::UiElement>& layout, host::GameObject* o, host::Vec2 p) {
    if (auto* wheel = o ? o->getComponent<SteeringWheel>() : nullptr) {
        const host::UiElement* e = elementOf(layout, o);
        if (live(wheel) && e)
            wheel->drag(fromCentre(*e, p));
        else
            wheel->release();
        return true;
    }
    auto* stick = o ? o->getComponent<OnScreenJoystick>() : nullptr;
    if (!stick) return true;
    const host::UiElement* e = elementOf(layout, o);
    const float r = e ? stickRadius(e->rect) : 0;
    if (!live(stick) || r <= 0) {
        stick->release();
        return false;
    }
    const host::Vec2 c = e->rect.center();
    host::Vec2 d((p.x - c.x) / r, (c.y - p.y) / r);
    if (d.sqrMagnitude() > 1) d = d.normalized();
    stick->stick = d;
    return true;
}

} // namespace

host::Vec2 joystickKnob(const host::UiRect& stick, host::Vec2 deflection) {
    const float travel = stickRadius(stick) * kKnobTravel;
    // The y of the deflection is negated because the layout's y runs the other way. On a 100 by
    // 100 stick, (0, 1) puts the knob 30 from the centre, towards smaller y.
    return stick.center() + host::Vec2(deflection.x, -deflection.y) * travel;
}

bool UiPointer::pointer(const std::vector<host::UiElement>& layout, host::Vec2 p, bool down, bool held,
                        int finger) {
    auto it = presses_.find(finger);
    if (down) {
        if (it != presses_.end()) {
            // A new touch without the old one's end: let the old one go without clicking.
            letGo(it->second.object.get());
            presses_.erase(it);
        }
        host::GameObject* hit = hitObject(layout, p);
        Press press;
        press.captured = hit != nullptr;
        // A blocking image on top takes the press and does nothing with it, as does a widget
        // another finger holds.
        host::GameObject* target = hit && takesTouches(*hit) && !heldByAnother(hit, finger) ? hit : nullptr;
        auto* field = target ? target->getComponent<host::InputField>() : nullptr;
        focus(live(field) ? field : nullptr);
        press.object = live(field) ? nullptr : target;
        it = presses_.insert_or_assign(finger, press).first;
        grab(layout, it->second.object.get(), p);
        if (!drag(layout, it->second.object.get(), p)) it->second.object = nullptr;
        if (held) return it->second.captured;
    } else if (it == presses_.end()) {
        return false;
    } else if (held) {
        if (!drag(layout, it->second.object.get(), p)) it->second.object = nullptr;
        return it->second.captured;
    }

    const Press ended = it->second;
    presses_.erase(it);
    host::GameObject* released = ended.object.get();
    if (!released) return ended.captured;
    letGo(released);
    // Released over the same button, with nothing that blocks presses over it.
    auto* button = released->getComponent<host::Button>();
    if (live(button) && hitObject(layout, p) == released) button->click();
    return ended.captured;
}

host::GameObject* UiPointer::pressed(int finger) const {
    const auto it = presses_.find(finger);
    return it != presses_.end() ? it->second.object.get() : nullptr;
}

bool UiPointer::isPressed(const host::GameObject* o) const {
    if (!o) return false;
    for (const auto& [finger, press] : presses_)
        if (press.object.get() == o) return true;
    return false;
}

bool UiPointer::heldByAnother(const host::GameObject* o, int finger) const {
    for (const auto& [other, press] : presses_)
        if (other != finger && press.object.get() == o) return true;
    return false;
}

host::InputField* UiPointer::focused() const { return focused_.get(); }

const host::GameObject* UiPointer::focusedObject() const {
    const host::InputField* field = focused_.get();
    return field ? &field->gameObject() : nullptr;
}

void UiPointer::focus(host::InputField* field) {
    host::InputField* old = focused_.get();
    // Set before endEdit, so code run by it already sees the new focus. Focusing the same field
    // again does not end its edit.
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
    // For "aé", bytes 61 C3 A9, this steps from A9 back to C3 and the erase leaves "a".
    while (at > 0 && (static_cast<unsigned char>(t[at]) & 0xC0) == 0x80)
        --at;
    t.erase(at);
}

void UiPointer::submit() { focus(nullptr); }

} // namespace app
