/*
 * Marks its object to survive scene changes, then resets time, listens for loaded scenes and loads
 * the menu.
 */
#include "flow/startup/zandor_object.h"

#include "host/audio.h"
#include "host/log.h"
#include "host/world.h"

void ZandorObject::awake() { world().keepAcrossScenes(gameObject()); }

void ZandorObject::start() {
    world().time().setTimeScale(1);
    // Registered before the load below, so that the menu's own arrival is reported too.
    world().scenes().addLoadedListener(*this, [this](const std::string& scene) { onSceneLoaded(scene); });
    world().scenes().load("mainmenu");
}

void ZandorObject::onSceneLoaded(const std::string& scene) {
    // When the intro loads, the source keeps whatever volume it has.
    if (scene != "Intro play")
        if (auto* source = getComponent<host::AudioSource>()) source->volume = 1;
    host::logError(scene);
}

TRIFORM_COMPONENT(ZandorObject)
