/*
 * Makes NPCs from a template, either on a timed loop or on request through SpawnNPC. Both ways go
 * through spawn, which copies the template, hands over the orders, starts the NPC's own spawn
 * routine and then sends it off. `spawned_` holds the NPCs made here and gives the count of the
 * living, while `spawnedCount` only grows and limits the loop. An NPC that dies takes itself off
 * the list through remove.
 */
#include "kits/shooter_npc/npc_spawner.h"

#include "host/log.h"
#include "host/world.h"
#include "kits/shooter_npc/shooter_npc.h"
#include "kits/shooter_npc/waypoint_group.h"

#include <algorithm>

// The count, the list and the warning flag start fresh, so a copied spawner has its full
// allowance.
NpcSpawner::NpcSpawner(const NpcSpawner& o)
    : Component(o), npcTemplate(o.npcTemplate), huntPlayer(o.huntPlayer), waypointGroup(o.waypointGroup),
      firstWaypoint(o.firstWaypoint), spawnDelay(o.spawnDelay), spawnInterval(o.spawnInterval),
      maxAlive(o.maxAlive), totalSpawns(o.totalSpawns) {}

void NpcSpawner::start() { startRoutine(spawnLoop(), "spawnLoop"); }

host::Routine NpcSpawner::spawnLoop() {
    if (spawnDelay > 0) co_await host::seconds(spawnDelay);
    // NPCs made through SpawnNPC count towards the total as well, because spawn itself raises the
    // count.
    while (totalSpawns <= 0 || spawnedCount < totalSpawns) {
        // At the limit the loop just waits another interval and looks again. A failed spawn ends
        // it for good.
        if (static_cast<int>(alive().size()) < maxAlive && !spawn()) co_return;
        // The floor of 0.1 seconds keeps an interval of zero from running the loop without a
        // pause.
        co_await host::seconds(std::max(spawnInterval, 0.1f));
    }
}

ShooterNpc* NpcSpawner::spawn() {
    host::GameObject* original = npcTemplate.get();
    ShooterNpc* model = original ? original->getComponent<ShooterNpc>() : nullptr;
    if (!model) {
        if (!warned_)
            host::logError("NpcSpawner on " + gameObject().name() +
                           (original ? ": its template carries no NPC" : ": no template to spawn from"));
        warned_ = true;
        return nullptr;
    }
    // Decides below how the copy is started: an inactive template gives a copy that is still
    // asleep, so it receives its orders before it is activated.
    const bool wasActive = original->activeSelf();
    host::GameObject& copy = world().instantiate(*original, transform().position(), transform().rotation());
    ShooterNpc& npc = *copy.getComponent<ShooterNpc>();
    npc.NPCSpawnerComponent = this;
    if (huntPlayer) npc.huntPlayer = true;
    npc.spawned = true;
    npc.waypointGroup = waypointGroup;
    npc.firstWaypoint = firstWaypoint;
    npc.walkOnPatrol = false;
    npc.standWatch = false;
    // An active template wakes its copy at once, which then spawned itself; that start is replaced.
    if (wasActive)
        npc.stopAllRoutines();
    else
        copy.setActive(true);
    spawned_.emplace_back(&npc);
    ++spawnedCount;
    npc.startSpawn();
    // Tests the NPC's flag, not the spawner's, so a template that already hunts is sent to the
    // player too.
    if (npc.huntPlayer) {
        if (host::Transform* player = npc.playerTransform.get()) npc.GoToPosition(player->position(), true);
    } else if (WaypointGroup* group = waypointGroup.get()) {
        if (host::Transform* next = group->at(firstWaypoint)) npc.GoToPosition(next->position(), true);
    }
    return &npc;
}

void NpcSpawner::remove(ShooterNpc& npc) {
    // Clears out references to destroyed NPCs in the same pass.
    spawned_.erase(std::remove_if(spawned_.begin(), spawned_.end(),
                                  [&](const host::Ref<ShooterNpc>& r) { return !r || r.get() == &npc; }),
                   spawned_.end());
}

std::vector<ShooterNpc*> NpcSpawner::alive() const {
    std::vector<ShooterNpc*> out;
    // The list can still hold destroyed or disabled NPCs, so each one is checked before it counts
    // against `maxAlive`.
    for (const auto& r : spawned_)
        if (ShooterNpc* npc = r.get(); npc && npc->alive()) out.push_back(npc);
    return out;
}

void NpcSpawner::reflect(host::TypeBuilder<NpcSpawner>& t) {
    t.field("npcTemplate", &NpcSpawner::npcTemplate)
        .field("huntPlayer", &NpcSpawner::huntPlayer)
        .field("waypointGroup", &NpcSpawner::waypointGroup)
        .field("firstWaypoint", &NpcSpawner::firstWaypoint)
        .field("spawnDelay", &NpcSpawner::spawnDelay)
        .field("spawnInterval", &NpcSpawner::spawnInterval)
        .field("maxAlive", &NpcSpawner::maxAlive)
        .field("totalSpawns", &NpcSpawner::totalSpawns)
        .field("spawnedCount", &NpcSpawner::spawnedCount)
        .op("SpawnNPC", &NpcSpawner::SpawnNPC);
}

TRIFORM_COMPONENT(NpcSpawner)
