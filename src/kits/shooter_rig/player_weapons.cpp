/*
 * Turns held fire input into hit-scan shots of the selected weapon and keeps the other weapons'
 * objects inactive. While the trigger is held, update calls Fire each frame, and Fire decides from
 * the weapon's own times whether a shot goes off. SelectWeapon stamps switchTime, which holds the
 * new weapon back for its readyTime.
 */
#include "kits/shooter_rig/player_weapons.h"

#include "host/physics.h"
#include "host/saturating.h"
#include "host/world.h"
#include "kits/shooter_npc/npc_health.h"
#include "kits/shooter_npc/shooter_npc.h"
#include "kits/shooter_rig/mouse_look.h"
#include "kits/shooter_rig/player_weapon.h"
#include "kits/shooter_rig/rig_input.h"

void PlayerWeapons::reflect(host::TypeBuilder<PlayerWeapons>& t) {
    t.field("playerObj", &PlayerWeapons::playerObj)
        .field("weapons", &PlayerWeapons::weapons)
        .field("aimFrom", &PlayerWeapons::aimFrom)
        .field("currentWeaponIndex", &PlayerWeapons::currentWeaponIndex)
        .field("switchTime", &PlayerWeapons::switchTime)
        .field("offhandThrowActive", &PlayerWeapons::offhandThrowActive)
        .op("SelectWeapon", &PlayerWeapons::SelectWeapon)
        .op("Fire", &PlayerWeapons::Fire);
}

// Null for an index outside the list and for an empty slot, so callers must check.
PlayerWeapon* PlayerWeapons::currentWeapon() const {
    if (currentWeaponIndex < 0 || currentWeaponIndex >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<std::size_t>(currentWeaponIndex)].get();
}

void PlayerWeapons::start() {
    for (std::size_t i = 0; i < weapons.size(); ++i)
        if (PlayerWeapon* w = weapons[i].get())
            w->gameObject().setActive(static_cast<int>(i) == currentWeaponIndex);
}

void PlayerWeapons::SelectWeapon(int index) {
    // Choosing the weapon already in hand does nothing, so it does not restart the ready time.
    if (index < 0 || index >= static_cast<int>(weapons.size()) || index == currentWeaponIndex) return;
    PlayerWeapon* next = weapons[static_cast<std::size_t>(index)].get();
    if (!next) return;
    // The old weapon is found through currentWeaponIndex, so it must be put away before the index
    // changes.
    if (PlayerWeapon* old = currentWeapon()) old->gameObject().setActive(false);
    next->gameObject().setActive(true);
    currentWeaponIndex = index;
    switchTime = static_cast<float>(world().time().time());
}

RigInput* PlayerWeapons::input() const {
    host::GameObject* player = playerObj.get();
    return player ? player->getComponent<RigInput>() : nullptr;
}

host::Transform* PlayerWeapons::aimTransform() const {
    if (host::Transform* t = aimFrom.get()) return t;
    host::GameObject* camera = world().findWithTag("MainCamera");
    return camera ? &camera->transform() : nullptr;
}

// True means a shot went off, whether or not it struck anything.
bool PlayerWeapons::Fire() {
    PlayerWeapon* weapon = currentWeapon();
    host::Transform* aim = aimTransform();
    const float now = static_cast<float>(world().time().time());
    // These tests come before any change, so a refused shot leaves no trace. After a switch at 10
    // with readyTime 0.3 and fireInterval 0.15, shots can come at 10.3 and 10.45.
    if (!weapon || !aim || weapon->meleeSwingDelay > 0 || now < switchTime + weapon->readyTime ||
        !weapon->readyToFire(now))
        return false;
    weapon->lastShotTime = now;
    weapon->shotsFired = host::saturatingAdd(weapon->shotsFired, 1);
    // The kick goes to the look on the aim's parent and adds up over quick shots. It turns the
    // view when that look next updates, so this shot still flies along the present aim.
    if (host::Transform* pivot = aim->parent())
        if (MouseLook* look = pivot->gameObject().getComponent<MouseLook>()) look->recoilY += weapon->recoil;

    host::RaycastHit hit;
    if (!world().physics().raycast(aim->position(), aim->forward(), hit, weapon->range, weapon->hitMask,
                                   host::QueryTriggers::Ignore))
        return true;
    host::GameObject* struck = hit.gameObject.get();
    NpcHealth* health = struck ? struck->getComponentInParent<NpcHealth>() : nullptr;
    // A disabled mind is a dead NPC: shots pass it by.
    const ShooterNpc* npc = struck ? struck->getComponentInParent<ShooterNpc>() : nullptr;
    // A target with health but no ShooterNpc takes the hit too.
    if (health && (!npc || npc->alive())) {
        weapon->hits = host::saturatingAdd(weapon->hits, 1);
        weapon->lastHitTime = now;
        health->applyDamage(weapon->damage, playerObj.get(), false);
    }
    return true;
}

void PlayerWeapons::update() {
    const RigInput* in = input();
    PlayerWeapon* weapon = currentWeapon();
    if (in && weapon && in->fireHold()) {
        // The result is ignored: a trigger held between two shots still counts as firing.
        Fire();
        firedLastFrame_ = true;
    } else if (firedLastFrame_) {
        // Stamped once per release. Losing the input counts as a release too, and the time goes to
        // the weapon in hand now.
        if (weapon) weapon->releaseTime = static_cast<float>(world().time().time());
        firedLastFrame_ = false;
    }
}

TRIFORM_COMPONENT(PlayerWeapons)
