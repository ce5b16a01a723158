/*
 * Deactivates the referenced cover from a routine whose wait ignores the time scale.
 */
#include "flow/startup/loadingfalse.h"

void loadingfalse::start() { startRoutine(hide(), "hide"); }

host::Routine loadingfalse::hide() {
    co_await host::realSeconds(2);
    if (loading) loading->setActive(false);
}

TRIFORM_COMPONENT(loadingfalse)
