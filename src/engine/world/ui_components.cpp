/*
 * Turns button clicks and finished text edits into the component calls that their bindings name.
 */
#include "engine/frame/component_call.h"
#include "host/log.h"
#include "host/ui.h"

namespace host {

namespace {

void runBindings(const std::vector<Binding>& bindings, const char* widget, const GameObject& owner) {
    for (const Binding& b : bindings) {
        // Starts as true so that an error is logged only when invoke ran and reported that it
        // found nothing to call. The loop then goes on to the next binding.
        bool found = true;
        engine::callComponent(b.component, b.operation, [&] { found = b.invoke(); });
        if (!found)
            logError(std::string(widget) + " " + owner.name() + ": cannot call " + b.component + "." +
                     b.operation);
    }
}

} // namespace

void Button::click() {
    // A widget that is not interactable, or not active and enabled, ignores the click without a
    // log entry.
    if (!interactable || !isActiveAndEnabled()) return;
    runBindings(onClick, "button", gameObject());
}

void InputField::endEdit() {
    if (!interactable || !isActiveAndEnabled()) return;
    runBindings(onEndEdit, "input field", gameObject());
}

} // namespace host

TRIFORM_COMPONENT_NAMED(host::Canvas, Canvas)
TRIFORM_COMPONENT_NAMED(host::RectTransform, RectTransform)
TRIFORM_COMPONENT_NAMED(host::Text, Text)
TRIFORM_COMPONENT_NAMED(host::Image, Image)
TRIFORM_COMPONENT_NAMED(host::InputField, InputField)
TRIFORM_COMPONENT_NAMED(host::Button, Button)
