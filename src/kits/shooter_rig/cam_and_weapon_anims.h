#pragma once
// The shooter kit's camera-and-weapon animations, on the camera pivot: a
// head-bob cycle driven by the player's walking speed, as position offsets
// (x sideways, y up) and angle offsets (x yaw, y pitch, z roll) of unit
// size, which the sights and bob amounts scale.
#include "host/math.h"
#include "host/reflect.h"

class CamAndWeaponAnims : public host::Component {
public:
    host::Ref<host::GameObject> playerObj;
    // Bob cycles per unit walked.
    float bobStride = 0.3f;
    // Speed at which the bob reaches full size; how fast it fades when the player stops.
    float fullBobSpeed = 4;
    float fadeSpeed = 6;

    host::Vec3 camPosAnim;
    host::Vec3 camAngleAnim;
    float phase = 0;
    float intensity = 0;

    void update() override;

    static void reflect(host::TypeBuilder<CamAndWeaponAnims>& t);
};
