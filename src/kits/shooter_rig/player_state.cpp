/*
 * Holds the player's hit points and aiming flag. ApplyDamage lowers the points and locks the input
 * when they run out, while update takes zoomed from the held aim input and keeps it false once
 * dead.
 */
#include "kits/shooter_rig/player_state.h"

#include "host/world.h"
#include "kits/shooter_rig/rig_input.h"

#include <algorithm>

void PlayerState::reflect(host::TypeBuilder<PlayerState>& t) {
    t.field("weaponObj", &PlayerState::weaponObj)
        .field("removePrefabRoot", &PlayerState::removePrefabRoot)
        .field("zoomed", &PlayerState::zoomed)
        .field("hitPoints", &PlayerState::hitPoints)
        .field("maximumHitPoints", &PlayerState::maximumHitPoints)
        .field("lastDamageTime", &PlayerState::lastDamageTime)
        .op("ApplyDamage", &PlayerState::ApplyDamage);
}

void PlayerState::ApplyDamage(float amount) {
    // The negated test turns away NaN as well as 0 and negative amounts, which would otherwise
    // heal.
    if (dead() || !(amount > 0)) return;
    hitPoints = std::max(0.0f, hitPoints - amount);
    lastDamageTime = static_cast<float>(world().time().time());
    // A dead player neither moves, looks round nor fires.
    if (dead())
        if (RigInput* in = getComponent<RigInput>()) in->inputLocked = true;
}

void PlayerState::update() {
    const RigInput* in = getComponent<RigInput>();
    zoomed = in && in->aimHold() && !dead();
}

TRIFORM_COMPONENT(PlayerState)
