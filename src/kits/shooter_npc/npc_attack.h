#pragma once
// The shooter kit's NPC weapon: on request it fires a hit-scan shot from the
// NPC's eye point at its lastVisibleTargetPosition through the layers of its
// searchMask, spread by up to `spread` degrees. What the shot meets first
// (past the NPC's own colliders) takes `damage`: an NPC health component on
// it or a parent, else any component there offering "ApplyDamage" with a
// number. Requests closer than `fireInterval` apart are refused; a burst of
// `burstShots` goes on while the NPC's target is the player, its lean
// object or a live NPC. Each shot plays `fireSound`, when set, on the NPC's
// first audio source.
#include "host/audio.h"
#include "host/physics.h"
#include "host/reflect.h"

class ShooterNpc;

class NpcAttack : public host::Component {
public:
    float damage = 10;
    float range = 100;
    float spread = 1.5f;
    float fireInterval = 0.25f;
    int burstShots = 1;
    float burstInterval = 0.12f;
    // Each shot becomes a log line.
    bool logShots = false;
    const host::AudioClip* fireSound = nullptr;
    int shotsFired = 0;
    float lastFireTime = -16;

    NpcAttack() = default;
    // Copies carry designer data only.
    NpcAttack(const NpcAttack& o)
        : Component(o), damage(o.damage), range(o.range), spread(o.spread), fireInterval(o.fireInterval),
          burstShots(o.burstShots), burstInterval(o.burstInterval), logShots(o.logShots),
          fireSound(o.fireSound) {}

    void fire();
    // One shot now, without the rate limit; the hit, when it met anything.
    bool shootOnce(host::RaycastHit* hit = nullptr);

    static void reflect(host::TypeBuilder<NpcAttack>& t);

private:
    host::Routine burst(int shots);
    static bool keepsBursting(const ShooterNpc& npc);
};
