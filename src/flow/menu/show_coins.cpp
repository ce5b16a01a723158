/*
 * Polls the saved balance in an endless routine, so code that changes "coins" need not notify the
 * display.
 */
#include "flow/menu/show_coins.h"

#include "host/ui.h"
#include "host/world.h"

void ShowCoins::start() { startRoutine(refresh(), "refresh"); }

host::Routine ShowCoins::refresh() {
    while (true) {
        // Looked up on each pass; while the object has no text, the routine just keeps waiting.
        if (auto* text = getComponent<host::Text>())
            text->text = std::to_string(world().settings().getInt("coins"));
        co_await host::seconds(0.2f);
    }
}

TRIFORM_COMPONENT(ShowCoins)
