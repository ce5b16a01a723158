/*
 * Mutes the sound and stops time through two chained delayed calls, then undoes both when the
 * panel is disabled. Closing also requests a new ad banner if an AdsScript instance exists.
 */
#include "flow/menu/pause_panel.h"

#include "flow/ads/ads_script.h"

#include "host/world.h"

void PausePanel::onEnable() {
    world().audio().setMasterVolume(0);
    invoke("pauseSoon", 0.1f);
}

void PausePanel::pauseSoon() { invoke("pauseNow", 0); }

void PausePanel::pauseNow() { world().time().setTimeScale(0); }

void PausePanel::onDisable() {
    // Either step may still be due, so both are cancelled; one left over would freeze the game
    // after the panel had closed.
    cancelInvoke("pauseSoon");
    cancelInvoke("pauseNow");
    world().time().setTimeScale(1);
    world().audio().setMasterVolume(1);
    if (AdsScript* ads = AdsScript::instance.get()) {
        ads->destroybanner();
        ads->RequestBanner();
    }
}

TRIFORM_COMPONENT(PausePanel)
