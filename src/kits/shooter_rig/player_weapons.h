#pragma once
// The shooter kit's player weapons, on the weapon object: the weapons the
// player carries, the one in hand, and the shots. While the rig's fire input
// is held the current weapon fires as often as it may; a shot casts a ray
// from the main camera (or `aimFrom`) along its view, and an NPC health
// component on what it meets, or on a parent of it, takes the damage with the
// player object as the attacker.
#include "host/reflect.h"
#include "host/transform.h"

#include <vector>

class PlayerWeapon;
class RigInput;

class PlayerWeapons : public host::Component {
public:
    host::Ref<host::GameObject> playerObj;
    std::vector<host::Ref<PlayerWeapon>> weapons;
    // Shots start here and follow its forward; the main camera when unset.
    host::Ref<host::Transform> aimFrom;
    int currentWeaponIndex = 0;
    // Game time of the last weapon switch.
    float switchTime = -16;
    bool offhandThrowActive = false;

    // The weapon in hand, or none when the list is empty or the index is out of it.
    PlayerWeapon* currentWeapon() const;
    void SelectWeapon(int index);
    // Fires the current weapon once when it is drawn and ready; true when it fired.
    bool Fire();

    void start() override;
    void update() override;

    static void reflect(host::TypeBuilder<PlayerWeapons>& t);

private:
    RigInput* input() const;
    host::Transform* aimTransform() const;
    bool firedLastFrame_ = false;
};
