#pragma once
// The shooter rig's heads-up display: writes the player's hit points and the
// weapon in hand into texts of a canvas, and shows a hit marker when a shot of
// the current weapon lands, fading out over `markerTime`. The crosshair is a
// plain image of the same canvas and needs no code.
#include "host/reflect.h"
#include "host/ui.h"

class PlayerState;
class PlayerWeapons;

class RigHud : public host::Component {
public:
    host::Ref<PlayerState> player;
    host::Ref<PlayerWeapons> weapons;
    host::Ref<host::Text> healthText;
    host::Ref<host::Text> weaponText;
    host::Ref<host::Image> hitMarker;
    // Seconds a hit marker takes to fade.
    float markerTime = 0.3f;

    void update() override;

    static void reflect(host::TypeBuilder<RigHud>& t);
};
