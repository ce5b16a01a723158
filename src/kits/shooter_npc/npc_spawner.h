#pragma once
// The shooter kit's NPC spawner: copies its template at its own pose, marks
// the copy as spawned with the spawner's patrol (or hunt) and sends it on:
// to the player when hunting, else to the waypoint after the one its patrol
// starts from. Spawns begin `spawnDelay` seconds after the first frame and
// follow every `spawnInterval` seconds while fewer than `maxAlive` of its
// NPCs live, `totalSpawns` in all (0: no end). Without a template it logs
// one error and spawns nothing.
#include "host/reflect.h"

#include <vector>

class ShooterNpc;
class WaypointGroup;

class NpcSpawner : public host::Component {
public:
    host::Ref<host::GameObject> npcTemplate;
    bool huntPlayer = false;
    host::Ref<WaypointGroup> waypointGroup;
    int firstWaypoint = 1;
    float spawnDelay = 0;
    float spawnInterval = 5;
    int maxAlive = 1;
    int totalSpawns = 1;
    int spawnedCount = 0;

    NpcSpawner() = default;
    // Copies carry designer data only.
    NpcSpawner(const NpcSpawner& o);

    void start() override;
    // One NPC now, whatever the limits; null without a template that carries an NPC.
    ShooterNpc* spawn();
    void SpawnNPC() { spawn(); }
    void remove(ShooterNpc& npc);
    // The NPCs it made that still live.
    std::vector<ShooterNpc*> alive() const;

    static void reflect(host::TypeBuilder<NpcSpawner>& t);

private:
    host::Routine spawnLoop();
    std::vector<host::Ref<ShooterNpc>> spawned_;
    bool warned_ = false;
};
