/*
 * Registers the weapon's settings and shot records with the host by name. The component runs no
 * logic of its own: PlayerWeapons reads the settings when it fires and writes back the shot, hit
 * and release records that others can then read.
 */
#include "kits/shooter_rig/player_weapon.h"

void PlayerWeapon::reflect(host::TypeBuilder<PlayerWeapon>& t) {
    t.field("damage", &PlayerWeapon::damage)
        .field("range", &PlayerWeapon::range)
        .field("fireInterval", &PlayerWeapon::fireInterval)
        .field("hitMask", &PlayerWeapon::hitMask)
        .field("silentShots", &PlayerWeapon::silentShots)
        .field("recoil", &PlayerWeapon::recoil)
        .field("readyTime", &PlayerWeapon::readyTime)
        .field("meleeSwingDelay", &PlayerWeapon::meleeSwingDelay)
        .field("aimInFirstPerson", &PlayerWeapon::aimInFirstPerson)
        .field("lastShotTime", &PlayerWeapon::lastShotTime)
        .field("releaseTime", &PlayerWeapon::releaseTime)
        .field("shotsFired", &PlayerWeapon::shotsFired)
        .field("hits", &PlayerWeapon::hits)
        .field("lastHitTime", &PlayerWeapon::lastHitTime);
}

TRIFORM_COMPONENT(PlayerWeapon)
