#pragma once
// One weapon of the shooter kit's player: a hit-scan gun fired from the main
// camera along its view. NPCs hear it through `lastShotTime` unless its shots
// are silent.
#include "host/reflect.h"

class PlayerWeapon : public host::Component {
public:
    float damage = 25;
    float range = 200;
    // Least time between two shots.
    float fireInterval = 0.15f;
    // Layers a shot can hit: 0, 10, 11 and 13, not the player's own 20.
    int hitMask = (1 << 0) | (1 << 10) | (1 << 11) | (1 << 13);
    bool silentShots = false;
    // Time after the weapon is drawn before it fires or aims.
    float readyTime = 0.3f;
    // Degrees of pitch a shot kicks the view up.
    float recoil = 0.6f;
    // Above 0 while a melee swing is under way.
    float meleeSwingDelay = 0;
    // In third person, aiming with this weapon goes to first person.
    bool aimInFirstPerson = false;

    // Game times of the last shot and of the last release of the trigger after firing.
    float lastShotTime = -16;
    float releaseTime = -16;
    int shotsFired = 0;
    // Shots that landed on a living NPC, and the game time of the last.
    int hits = 0;
    float lastHitTime = -16;

    bool readyToFire(float now) const { return now >= lastShotTime + fireInterval; }

    static void reflect(host::TypeBuilder<PlayerWeapon>& t);
};
