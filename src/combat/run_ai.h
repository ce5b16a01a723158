#pragma once
// A simple enemy's chase object: active while the player is outside the
// detection volume, it runs the soldier after the player.
#include "host/reflect.h"

class RunAi : public host::Component {
public:
    host::Ref<host::GameObject> Soldier;
    host::Ref<host::GameObject> Player;

    void update() override;
    void onDisable() override;

    static void reflect(host::TypeBuilder<RunAi>& t);
};
