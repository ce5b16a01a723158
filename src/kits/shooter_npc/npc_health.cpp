/*
 * Takes hits off an NPC's health and carries out what follows from them. applyDamage is the way
 * in: it stamps the hit on the ShooterNpc of the same object, then leads to die, to turnOn or to
 * neither. awake has to run before the first hit, because retaliation is judged against the health
 * saved there.
 */
#include "kits/shooter_npc/npc_health.h"

#include "host/world.h"
#include "kits/shooter_npc/npc_registry.h"
#include "kits/shooter_npc/npc_spawner.h"
#include "kits/shooter_npc/shooter_npc.h"

namespace {
// The attacker is the player when it is the player's object or part of its rig.
bool isPlayer(const ShooterNpc& npc, const host::GameObject& attacker) {
    const host::GameObject* player = npc.playerObj.get();
    if (!player) return false;
    // Climbs from the attacker through its parents, so a weapon held under the player's object
    // counts as the player.
    for (const host::Transform* t = &attacker.transform(); t; t = t->parent())
        if (&t->gameObject() == player) return true;
    return false;
}
} // namespace

void NpcHealth::awake() { initialHitPoints = hitPoints; }

void NpcHealth::applyDamage(float damage, host::GameObject* attacker, bool explosion) {
    if (dead) return;
    hitPoints -= damage;
    ShooterNpc* npc = getComponent<ShooterNpc>();
    // Without a ShooterNpc the object only loses health and is marked dead.
    if (!npc) {
        if (hitPoints <= 0) dead = true;
        return;
    }
    npc->attackedTime = static_cast<float>(world().time().time());
    if (hitPoints <= 0) {
        die(*npc);
        return;
    }
    // Starting from 100, a hit of 40 leaves 60, under the limit of 65, and provokes; a hit of 30
    // does not.
    if (hitPoints < 0.65f * initialHitPoints && !npc->damaged && !npc->huntPlayer && attacker && !explosion)
        turnOn(*npc, *attacker);
}

void NpcHealth::turnOn(ShooterNpc& npc, host::GameObject& attacker) {
    if (isPlayer(npc, attacker)) {
        // Leaves `damaged` clear, so a later hit from a hostile NPC can still turn this one.
        if (npc.ignoreFriendlyFire) return;
        npc.target = npc.playerTransform;
        npc.targetEyeHeight = 0.25f * npc.playerCapsuleHeight();
        npc.playerAttacked = true;
        npc.TargetAIComponent = nullptr;
        npc.damaged = true;
        return;
    }
    ShooterNpc* other = attacker.getComponentInParent<ShooterNpc>();
    if (!other || other == &npc || other->factionNum == npc.factionNum) return;
    npc.target = &other->transform();
    npc.TargetAIComponent = other;
    npc.targetEyeHeight = other->eyeHeight;
    npc.damaged = true;
}

void NpcHealth::die(ShooterNpc& npc) {
    dead = true;
    if (host::AudioSource* voice = npc.vocalFx.get()) voice->stop();
    NpcRegistry* registry = npc.NPCRegistryComponent.get();
    if (!registry)
        if (host::GameObject* manager = world().find("NPC Manager"))
            registry = manager->getComponent<NpcRegistry>();
    if (registry) registry->remove(npc);
    if (NpcSpawner* spawner = npc.NPCSpawnerComponent.get(); spawner && npc.spawned) spawner->remove(npc);
    if (host::NavMeshAgent* agent = npc.agent.get(); agent && agent->isOnNavMesh()) agent->setStopped(true);
    npc.stopAllRoutines();
    // alive() reads the enabled flag, so from here the spawner no longer counts this NPC.
    npc.setEnabled(false);
}

void NpcHealth::reflect(host::TypeBuilder<NpcHealth>& t) {
    t.field("hitPoints", &NpcHealth::hitPoints).field("dead", &NpcHealth::dead);
}

TRIFORM_COMPONENT(NpcHealth)
