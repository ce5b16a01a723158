/*
 * ZeroAngle is sampled once per enable: a soldier who comes to face the player later shows no pain
 * effect from here until the next enable.
 */
#include "combat/fire_enemy.h"

#include "combat/enemy_ai.h"

void FireEnemy::reflect(host::TypeBuilder<FireEnemy>& t) {
    t.field("DetectionCube", &FireEnemy::DetectionCube).field("MyPainEffect", &FireEnemy::MyPainEffect);
}

void FireEnemy::onEnable() {
    if (!DetectionCube || !MyPainEffect) return;
    if (auto* ai = DetectionCube->getComponent<EnemyAi>(); ai && ai->ZeroAngle) MyPainEffect->setActive(true);
}

void FireEnemy::onDisable() {
    if (MyPainEffect) MyPainEffect->setActive(false);
}

TRIFORM_COMPONENT(FireEnemy)
