/*
 * Lowers the static health first, then asks the manager's bar to show it. The health drops even
 * when no manager or bar is found.
 */
#include "combat/reduce_player_health.h"

#include "combat/healthbarscript.h"
#include "host/world.h"

void ReducePlayerHealth::reflect(host::TypeBuilder<ReducePlayerHealth>& t) {
    t.field("GameManager", &ReducePlayerHealth::GameManager);
}

void ReducePlayerHealth::onEnable() {
    if (!GameManager) GameManager = world().find("Game Manager");
    healthbarscript::current = healthbarscript::current - 0.3f;
    if (GameManager)
        if (auto* bar = GameManager->getComponent<healthbarscript>()) bar->takedamage();
}

TRIFORM_COMPONENT(ReducePlayerHealth)
