#pragma once
// What the shooter kit needs of an armed NPC. The NPC's mind derives from it,
// so kit components (registry, spawner, move trigger, health, attack, the
// player's use ray) act on an NPC without knowing the game's class; find one
// with getComponent<ShooterNpc>() (or getComponentInParent from a collider on
// a child). A disabled ShooterNpc is a dead NPC for everyone.
//
// The fields are the ones kit components read or write; the derived class
// declares them to the registry together with its own.
//
// The registry's closest-target query buckets the listed NPCs by position in a grid once per frame (and
// after each change of the list) and reads only the cells within reach, falling back to one scan when the
// reach covers more cells than there are NPCs; distances use current positions and ties go to the first
// registered, so the answer is the full scan's. NPC routines stop by the names of their operations
// ("Patrol", "RotateTowards"). A sight ray that reaches the target, or the body the target rides on, sees
// it.
#include "host/audio.h"
#include "host/component.h"
#include "host/math.h"
#include "host/navigation.h"
#include "host/routine.h"
#include "host/transform.h"

class NpcRegistry;
class NpcSpawner;
class WaypointGroup;

class ShooterNpc : public host::Component {
public:
    // Set by the spawner that created the NPC.
    bool spawned = false;
    host::Ref<NpcSpawner> NPCSpawnerComponent;

    host::Ref<host::GameObject> playerObj;
    host::Ref<host::Transform> playerTransform;
    host::Ref<host::NavMeshAgent> agent;
    // The registry on "NPC Manager", found before the first frame.
    host::Ref<NpcRegistry> NPCRegistryComponent;

    int factionNum = 1;
    bool ignoreFriendlyFire = false;
    bool playerAttacked = false;
    float attackedTime = -16;
    bool damaged = false;
    bool playerIsBehind = false;

    bool huntPlayer = false;
    bool walkOnPatrol = true;
    host::Ref<WaypointGroup> waypointGroup;
    int firstWaypoint = 1;
    bool standWatch = false;
    bool followPlayer = false;
    bool followOnUse = false;
    bool leadPlayer = false;
    bool orderedMove = false;
    bool cancelRotate = false;
    // Set and cleared by move triggers only.
    bool followed = false;
    float pickNextDestDist = 2.5f;

    const host::AudioClip* moveToFx1 = nullptr;
    const host::AudioClip* moveToFx2 = nullptr;
    host::Ref<host::AudioSource> vocalFx;

    float eyeHeight = 0.4f;
    host::Ref<host::Transform> target;
    host::Ref<ShooterNpc> TargetAIComponent;
    float targetEyeHeight = 0;
    host::Vec3 lastVisibleTargetPosition;
    // The NPC counts as attacking until this game time.
    float attackTime = -16;
    int searchMask = 0;

    // The NPC's operations the kit calls. SpawnNPC and RotateTowards are
    // routines: start them through startSpawn and startRotateTowards, so
    // they run under the names the NPC stops them by.
    virtual host::Routine SpawnNPC() = 0;
    virtual host::Routine RotateTowards(host::Vec3 position, float rotationSpeed, float turnTimer,
                                        bool attacking) = 0;
    virtual void GoToPosition(host::Vec3 position, bool runToPos) = 0;
    virtual void CommandNPC() = 0;
    // Height of the player's capsule; the NPC locks on the player's body at a quarter of it.
    virtual float playerCapsuleHeight() const = 0;

    void startSpawn();
    // Stops the running turn first.
    void startRotateTowards(host::Vec3 position, float rotationSpeed, float turnTimer, bool attacking);

    // The NPC's eye point: its position raised by eyeHeight.
    host::Vec3 eyePoint() const;
    bool alive() const { return enabled(); }
};
