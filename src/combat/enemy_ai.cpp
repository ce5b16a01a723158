/*
 * The trigger callbacks record whether the player is inside, and each fixed step acts on that
 * flag. Inside, engage turns the soldier, stops its navigation and refreshes ZeroAngle, which
 * FireEnemy reads before it shows the pain effect. Outside, only the in-range animation is cleared
 * here.
 */
#include "combat/enemy_ai.h"

#include "combat/player_target.h"
#include "host/animation.h"
#include "host/navigation.h"
#include "host/physics.h"

void EnemyAi::reflect(host::TypeBuilder<EnemyAi>& t) {
    t.field("EnemyInRange", &EnemyAi::EnemyInRange)
        .field("ZeroAngle", &EnemyAi::ZeroAngle)
        .field("Soldier", &EnemyAi::Soldier)
        .field("Player", &EnemyAi::Player)
        .field("RunCube", &EnemyAi::RunCube)
        .field("MyPainEffect", &EnemyAi::MyPainEffect)
        .field("Damping", &EnemyAi::Damping);
}

void EnemyAi::fixedUpdate() {
    combat::refreshPlayer(world(), Player);
    if (!Soldier) return;
    if (!EnemyInRange) {
        // The "run" flag is left alone here, since RunAi sets it while chasing.
        if (auto* animator = Soldier->getComponent<host::Animator>()) animator->setBool("inRange", false);
        return;
    }
    // Without a player the soldier has nothing to face.
    if (Player) engage();
}

void EnemyAi::engage() {
    host::Transform& soldier = Soldier->transform();
    const host::Quat toPlayer = combat::flatLookRotation(soldier.position(), Player->transform().position());
    // Only the y component counts, whatever its sign: a soldier turned the
    // other way round can read as facing.
    if ((soldier.rotation() * toPlayer.inverse()).y < 0.02f) {
        // For a turn purely about the up axis, y is the sine of half the angle, so 0.02 means
        // about 2.3 degrees.
        ZeroAngle = true;
    } else {
        // This side only switches the effect off; FireEnemy switches it on.
        if (MyPainEffect) MyPainEffect->setActive(false);
        ZeroAngle = false;
    }
    if (auto* animator = Soldier->getComponent<host::Animator>()) {
        animator->setBool("inRange", true);
        animator->setBool("run", false);
    }
    // RunAi enables the agent for the chase.
    if (auto* agent = Soldier->getComponent<host::NavMeshAgent>()) agent->setEnabled(false);
    // Covers a fraction of the remaining angle: a delta of 0.02 with Damping 5 closes a tenth of
    // it.
    soldier.setRotation(host::slerp(soldier.rotation(), toPlayer, world().time().deltaTime() * Damping));
}

void EnemyAi::onTriggerEnter(host::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    EnemyInRange = true;
    if (RunCube) RunCube->setActive(false);
}

void EnemyAi::onTriggerExit(host::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    EnemyInRange = false;
    if (RunCube) RunCube->setActive(true);
}

TRIFORM_COMPONENT(EnemyAi)
