/*
 * Each frame sets the running animation, sends the navigation agent to the player's current
 * position and turns the soldier that way. It undoes what EnemyAi::engage sets, so the two are
 * meant to take turns.
 */
#include "combat/run_ai.h"

#include "combat/player_target.h"
#include "host/animation.h"
#include "host/navigation.h"

void RunAi::reflect(host::TypeBuilder<RunAi>& t) {
    t.field("Soldier", &RunAi::Soldier).field("Player", &RunAi::Player);
}

void RunAi::update() {
    combat::refreshPlayer(world(), Player);
    if (!Soldier) return;
    if (auto* animator = Soldier->getComponent<host::Animator>()) {
        animator->setBool("run", true);
        animator->setBool("inRange", false);
    }
    auto* agent = Soldier->getComponent<host::NavMeshAgent>();
    // Must precede setDestination, since engage and onDisable leave the agent off.
    if (agent) agent->setEnabled(true);
    if (!Player) return;
    host::Transform& soldier = Soldier->transform();
    const host::Vec3 target = Player->transform().position();
    if (agent) agent->setDestination(target);
    // Delta time alone is the fraction, so at 60 frames a second each frame closes about a
    // sixtieth of the angle.
    soldier.setRotation(host::slerp(soldier.rotation(), combat::flatLookRotation(soldier.position(), target),
                                    world().time().deltaTime()));
}

void RunAi::onDisable() {
    if (Soldier)
        if (auto* agent = Soldier->getComponent<host::NavMeshAgent>()) agent->setEnabled(false);
}

TRIFORM_COMPONENT(RunAi)
