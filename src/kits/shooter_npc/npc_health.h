#pragma once
// The shooter kit's health of an NPC. A hit names its damage, the attacker
// (the player's object or anything of the player rig, an NPC's object, or
// nothing) and whether it was an explosion. Every hit stamps the NPC's
// attackedTime; below 65 % of the starting health a known attacker that is
// not an explosion turns an NPC that is neither damaged nor hunting on it.
// At zero the NPC dies: its voice stops, it leaves the registry and its
// spawner, its agent stops, its routines end and it is disabled.
#include "host/reflect.h"

class ShooterNpc;

class NpcHealth : public host::Component {
public:
    float hitPoints = 100;
    // Health when the NPC came to life; hits are measured against it.
    float initialHitPoints = 0;
    bool dead = false;

    NpcHealth() = default;
    NpcHealth(const NpcHealth& o) : Component(o), hitPoints(o.hitPoints) {}

    void awake() override;
    // Hits on a dead NPC change nothing.
    void applyDamage(float damage, host::GameObject* attacker = nullptr, bool explosion = false);

    static void reflect(host::TypeBuilder<NpcHealth>& t);

private:
    void turnOn(ShooterNpc& npc, host::GameObject& attacker);
    void die(ShooterNpc& npc);
};
