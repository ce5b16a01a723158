/*
 * Keeps a running count of trigger-stay callbacks from one named object.
 */
#include "flow/checkpoints/game_finish.h"

#include "host/log.h"
#include "host/physics.h"
#include "host/saturating.h"

void GAME_FINISH::onTriggerStay(host::Collider& other) {
    if (other.gameObject().name() != "parking sensor") return;
    // A very long stay holds at the largest int instead of overflowing.
    i = host::saturatingAdd(i, 1);
    host::logInfo("staying");
}

void GAME_FINISH::onTriggerExit(host::Collider&) {
    i = 0;
    host::logInfo("exiting");
}

TRIFORM_COMPONENT(GAME_FINISH)
