#pragma once
// A designed level's set-up: writes the target score and places the player.
#include "host/reflect.h"

class level_car : public host::Component {
public:
    host::Ref<host::GameObject> Player;
    host::Ref<host::GameObject> PositioningObject;
    host::Ref<host::GameObject> GameManager;
    int MytargetScore = 0;

    void start() override;
    static void reflect(host::TypeBuilder<level_car>& t) {
        t.field("Player", &level_car::Player)
            .field("PositioningObject", &level_car::PositioningObject)
            .field("GameManager", &level_car::GameManager)
            .field("MytargetScore", &level_car::MytargetScore);
    }
};
