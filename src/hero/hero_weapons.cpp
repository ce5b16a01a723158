/*
 * Cycles through the weapons, and draws or holsters the selected one by swapping which of its two
 * models is rendered. NextWeapon changes weaponState; DrawWeapon and JustHolster look up that
 * weapon's models and flag, and pass the models to DrawHolster in opposite order. canNextWeapon
 * and canDrawHolster go false for the change and its cooldown.
 */
#include "hero/hero_ctrl.h"
#include "hero/hero_weapon_table.h"

#include "host/game_object.h"

namespace {

using host::GameObject;
using host::Ref;
using host::Renderer;

// Shows or hides a model; an empty entry or one without a renderer stays as it is.
void show(const Ref<GameObject>& model, bool shown) {
    if (!model) return;
    if (Renderer* r = model->getComponent<Renderer>()) r->setEnabled(shown);
}

// Hand models hidden, only the chosen weapon's holster (and the bow's quiver) shown.
void showSelection(const Weapons& w, WeaponState selected) {
    show(w.sword_Hand, false);
    show(w.bow_Hand, false);
    show(w.rifle_Hand, false);
    show(w.pistol_Hand, false);
    show(w.sword_Holster, selected == WeaponState::Sword);
    show(w.bow_Holster, selected == WeaponState::Bow);
    show(w.bow_Quiver, selected == WeaponState::Bow);
    show(w.rifle_Holster, selected == WeaponState::Rifle);
    show(w.pistol_Holster, selected == WeaponState::Pistol);
}

} // namespace

host::Routine HeroCtrl::NextWeapon() {
    if (baseState != BaseState::Base) co_return;
    canNextWeapon = false;
    int next = static_cast<int>(weaponState) + 1;
    // Each weapon without a holster model passes the turn to the next one.
    auto offer = [&](WeaponState w, const Ref<GameObject>& holster) {
        if (next != static_cast<int>(w)) return;
        if (!holster)
            ++next;
        else
            showSelection(weapons, w);
    };
    // The offers must follow the enum's order, since a skip raises next for the offers after it.
    // From Sword without a bow holster, next moves on from Bow to Rifle, and the rifle's holster
    // is shown if it exists.
    offer(WeaponState::Sword, weapons.sword_Holster);
    offer(WeaponState::Bow, weapons.bow_Holster);
    offer(WeaponState::Rifle, weapons.rifle_Holster);
    offer(WeaponState::Pistol, weapons.pistol_Holster);
    if (next == static_cast<int>(WeaponState::Unarmed) || next == static_cast<int>(WeaponState::None))
        showSelection(weapons, WeaponState::None);
    if (next > static_cast<int>(WeaponState::Throw)) next = static_cast<int>(WeaponState::None);
    weaponState = static_cast<WeaponState>(next);
    co_await host::seconds(coolDownSec_NextWeapon);
    canNextWeapon = true;
}

host::Routine HeroCtrl::DrawHolster(float sec, host::Ref<host::Renderer> on, host::Ref<host::Renderer> off) {
    canDrawHolster = false;
    co_await host::seconds(sec);
    // A model destroyed during the wait is simply not touched.
    if (on) on->setEnabled(true);
    if (off) off->setEnabled(false);
    co_await host::seconds(coolDownSec_DrawHolster);
    canDrawHolster = true;
}

host::Routine HeroCtrl::JustHolster() {
    // The table entry is picked before the wait, so the flag cleared afterwards belongs to the
    // weapon being holstered even if weaponState changes meanwhile.
    const arms::WeaponModels* w = arms::weaponModels(weaponState);
    if (!w) co_return;
    // Waiting for the whole routine holds the flag up through swap and cooldown: a pistol keeps it
    // for 0.6 s plus coolDownSec_DrawHolster.
    co_await startRoutine(
        DrawHolster(w->holsterDelay, arms::renderer(weapons.*w->holster), arms::renderer(weapons.*w->hand)),
        "DrawHolster");
    if (a) a->setBool(w->flag, false);
}

void HeroCtrl::DrawWeapon() {
    const arms::WeaponModels* w = arms::weaponModels(weaponState);
    if (!w) return;
    startRoutine(
        DrawHolster(w->drawDelay, arms::renderer(weapons.*w->hand), arms::renderer(weapons.*w->holster)),
        "DrawHolster");
    a->setBool(w->flag, true);
    // Combat applies at once, before the models swap, and makes NextWeapon return without changing
    // the weapon.
    baseState = BaseState::Combat;
}
