#pragma once
// The shooter kit's player state, on the player object: whether the player
// aims down the sights, whether the rig was taken out of its template root,
// the weapon object, and the player's hit points, which NPC shots take.
#include "host/reflect.h"

class RigInput;

class PlayerState : public host::Component {
public:
    host::Ref<host::GameObject> weaponObj;
    // The rig was taken out of its template root: the player object then has no parent.
    bool removePrefabRoot = false;
    // Aiming down the sights (the rig's aim input held).
    bool zoomed = false;
    float hitPoints = 100;
    float maximumHitPoints = 100;
    // Game time of the last damage taken.
    float lastDamageTime = -16;

    bool dead() const { return hitPoints <= 0; }
    // Takes `amount` off the hit points (never below 0); nothing once dead. At 0 the rig's input locks.
    void ApplyDamage(float amount);

    void update() override;

    static void reflect(host::TypeBuilder<PlayerState>& t);
};
