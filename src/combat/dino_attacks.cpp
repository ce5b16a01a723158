/*
 * DoAttack swaps the button sets one way and StopFire swaps them back. StopAttack only schedules
 * StopFire, after a delay of 1, by the same name it is registered under here.
 */
#include "combat/dino_attacks.h"

#include "combat/button_sets.h"

void DinoAttacks::reflect(host::TypeBuilder<DinoAttacks>& t) {
    t.field("RemoveButton", &DinoAttacks::RemoveButton)
        .field("ShowButtons", &DinoAttacks::ShowButtons)
        .op("DoAttack", &DinoAttacks::DoAttack)
        .op("StopAttack", &DinoAttacks::StopAttack)
        .op("StopFire", &DinoAttacks::StopFire);
}

void DinoAttacks::DoAttack() {
    setAllActive(RemoveButton, false);
    setAllActive(ShowButtons, true);
}

void DinoAttacks::StopFire() {
    setAllActive(RemoveButton, true);
    setAllActive(ShowButtons, false);
}

TRIFORM_COMPONENT(DinoAttacks)
