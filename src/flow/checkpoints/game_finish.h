#pragma once
// The finish zone: counts the physics steps the car's "parking sensor" has
// stayed inside; any collider leaving resets the count. It drives nothing else.
#include "host/reflect.h"

class GAME_FINISH : public host::Component {
public:
    void onTriggerStay(host::Collider& other) override;
    void onTriggerExit(host::Collider& other) override;

    int count() const { return i; }

    static void reflect(host::TypeBuilder<GAME_FINISH>& t) { t.field("i", &GAME_FINISH::i); }

private:
    int i = 0;
};
