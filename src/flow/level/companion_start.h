#pragma once
// Where a level puts the player's companion when it starts: beside the player's
// start, off the camera's line to the player and clear of the on-screen stick.
#include "host/reflect.h"

class CompanionStart : public host::Component {
public:
    host::Ref<host::GameObject> Companion;
    host::Ref<host::GameObject> PositioningObject;

    void start() override;
    static void reflect(host::TypeBuilder<CompanionStart>& t) {
        t.field("Companion", &CompanionStart::Companion)
            .field("PositioningObject", &CompanionStart::PositioningObject);
    }
};
