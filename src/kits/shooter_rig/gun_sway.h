#pragma once
// The shooter kit's gun sway, on the weapon object (a child of the main
// camera): the gun lags behind the view as the player looks around and dips
// by the sights and bob component's gun jump amount after a landing.
#include "host/math.h"
#include "host/reflect.h"

class GunSway : public host::Component {
public:
    host::Ref<host::GameObject> playerObj;
    // The gun's place in front of the camera.
    host::Vec3 restPosition{0.25f, -0.25f, 0.5f};
    float swayAmount = 0.01f;
    float maxSway = 0.05f;
    float swaySpeed = 6;
    float side = 0;
    float raise = 0;

    void lateUpdate() override;

    static void reflect(host::TypeBuilder<GunSway>& t);
};
