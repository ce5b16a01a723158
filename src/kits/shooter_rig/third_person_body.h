#pragma once
// The shooter kit's third-person body, on the player's visible model: told
// by the rig camera when the view has come back to first person.
#include "host/reflect.h"

class ThirdPersonBody : public host::Component {
public:
    // Game time at which the view last came back to first person.
    float firstPersonTime = -16;

    void enteredFirstPerson(float now) { firstPersonTime = now; }

    static void reflect(host::TypeBuilder<ThirdPersonBody>& t) {
        t.field("firstPersonTime", &ThirdPersonBody::firstPersonTime);
    }
};
