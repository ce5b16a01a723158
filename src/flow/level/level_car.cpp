/*
 * Prepares a level at its start: it chooses the target score, hands it to the Level_manager found
 * on the GameManager object, and moves the player to the positioning object's pose. The two halves
 * are independent, so a missing reference skips only its own half.
 */
#include "flow/level/level_car.h"

#include "flow/level_manager.h"
#include "host/world.h"

void level_car::start() {
    // Replays above ten get a fresh target of 1100 to 2900.
    const int target = Level_manager::LevelNum <= 10 ? MytargetScore : world().random().range(11, 30) * 100;
    if (GameManager)
        if (auto* manager = GameManager->getComponent<Level_manager>()) manager->TargetScore = target;
    if (Player && PositioningObject) {
        Player->transform().setPosition(PositioningObject->transform().position());
        Player->transform().setRotation(PositioningObject->transform().rotation());
    }
}

TRIFORM_COMPONENT(level_car)
