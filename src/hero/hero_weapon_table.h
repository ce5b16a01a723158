#pragma once
// What each drawable weapon is made of: its two models, the animation flag
// that says it is drawn, and how long the hand takes to swap the models.
#include "hero/hero_ctrl.h"

#include "host/game_object.h"

#include <string_view>

namespace arms {

struct WeaponModels {
    host::Ref<host::GameObject> Weapons::*hand;
    host::Ref<host::GameObject> Weapons::*holster;
    std::string_view flag;
    float drawDelay;
    float holsterDelay;
};

// Sword, Bow, Rifle and Pistol; nothing for the others.
inline const WeaponModels* weaponModels(WeaponState w) {
    static constexpr WeaponModels table[] = {
        {&Weapons::sword_Hand, &Weapons::sword_Holster, "Sword", 0.3f, 0.3f},
        {&Weapons::bow_Hand, &Weapons::bow_Holster, "Bow", 0.3f, 0.6f},
        {&Weapons::rifle_Hand, &Weapons::rifle_Holster, "Rifle", 0.3f, 0.9f},
        {&Weapons::pistol_Hand, &Weapons::pistol_Holster, "Pistol", 0.2f, 0.6f},
    };
    const int i = static_cast<int>(w) - static_cast<int>(WeaponState::Sword);
    return i >= 0 && i < 4 ? &table[i] : nullptr;
}

// The model's renderer, empty when the model or its renderer is missing.
inline host::Ref<host::Renderer> renderer(const host::Ref<host::GameObject>& model) {
    return model ? model->getComponent<host::Renderer>() : nullptr;
}

} // namespace arms
