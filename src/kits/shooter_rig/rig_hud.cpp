/*
 * Refreshes the shooter display on each update from the player state and the weapon in hand. An
 * unset reference skips its part; with no weapon the name is blank and the marker clear.
 */
#include "kits/shooter_rig/rig_hud.h"

#include "host/math.h"
#include "host/number_text.h"
#include "host/world.h"
#include "kits/shooter_rig/player_state.h"
#include "kits/shooter_rig/player_weapon.h"
#include "kits/shooter_rig/player_weapons.h"

#include <cmath>

void RigHud::reflect(host::TypeBuilder<RigHud>& t) {
    t.field("player", &RigHud::player)
        .field("weapons", &RigHud::weapons)
        .field("healthText", &RigHud::healthText)
        .field("weaponText", &RigHud::weaponText)
        .field("hitMarker", &RigHud::hitMarker)
        .field("markerTime", &RigHud::markerTime);
}

void RigHud::update() {
    // Rounds up, so 0.4 hit points still read as 1.
    if (healthText && player)
        healthText->text = "Health " + host::formatFixed(std::ceil(player->hitPoints), 0);
    const PlayerWeapon* weapon = weapons ? weapons->currentWeapon() : nullptr;
    if (weaponText) weaponText->text = weapon ? weapon->gameObject().name() : "";
    if (hitMarker) {
        const float since =
            static_cast<float>(world().time().time()) - (weapon ? weapon->lastHitTime : -1e9f);
        // With markerTime 0.3, a hit 0.1 s ago gives an alpha of 0.67.
        hitMarker->color.a = markerTime > 0 ? host::clamp01(1 - since / markerTime) : 0;
    }
}

TRIFORM_COMPONENT(RigHud)
