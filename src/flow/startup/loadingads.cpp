/*
 * Restores normal time and then starts the reveal routine, whose wait counts game time and would
 * not end at a time scale of 0.
 */
#include "flow/startup/loadingads.h"

#include "host/log.h"
#include "host/world.h"

void loadingads::start() {
    world().time().setTimeScale(1);
    startRoutine(reveal(), "reveal");
}

host::Routine loadingads::reveal() {
    co_await host::seconds(3);
    if (gameObject().name() != "loading") co_return;
    if (menu) menu->setActive(true);
    // Comes last because it switches off the very object this routine runs on.
    gameObject().setActive(false);
}

void loadingads::showChartbost() { host::logInfo("calling chart"); }

TRIFORM_COMPONENT(loadingads)
