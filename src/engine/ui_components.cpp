/*
 * Turns a button click into calls on its bound component operations, in list order, and registers
 * the UI component types.
 */
#include "engine/component_call.h"
#include "host/log.h"
#include "host/ui.h"

namespace host {

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    for (const Binding& b : onClick) {
        // Starts true, so the error is logged only when invoke() ran and returned false.
        bool found = true;
        engine::callComponent(b.component, b.operation, [&] { found = b.invoke(); });
        if (!found)
            logError("button " + gameObject().name() + ": cannot call " + b.component + "." + b.operation);
    }
}

} // namespace host

TRIFORM_COMPONENT_NAMED(host::Canvas, Canvas)
TRIFORM_COMPONENT_NAMED(host::Text, Text)
TRIFORM_COMPONENT_NAMED(host::Image, Image)
TRIFORM_COMPONENT_NAMED(host::InputField, InputField)
TRIFORM_COMPONENT_NAMED(host::Button, Button)
