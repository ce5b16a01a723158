#pragma once
// A hit on the player: every activation of its object costs 0.3 health.
#include "host/reflect.h"

class ReducePlayerHealth : public host::Component {
public:
    host::Ref<host::GameObject> GameManager;

    void onEnable() override;

    static void reflect(host::TypeBuilder<ReducePlayerHealth>& t);
};
