#pragma once
// A soldier's attack effect: switched on while the soldier faces the player,
// it shows the pain effect (which may carry the player's damage).
#include "host/reflect.h"

class FireEnemy : public host::Component {
public:
    host::Ref<host::GameObject> DetectionCube;
    host::Ref<host::GameObject> MyPainEffect;

    void onEnable() override;
    void onDisable() override;

    static void reflect(host::TypeBuilder<FireEnemy>& t);
};
