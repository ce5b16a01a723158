#pragma once
// A checkpoint of a driving level's chain: the player entering it opens the
// next child of `cpGroup` and closes this one; the last one unlocks the next
// level and, 1.5 s later, ends the level with the game frozen.
#include "host/reflect.h"

class Check_points : public host::Component {
public:
    bool lastcheckpoint = false;
    // The chain's parent: the checkpoints are its children in driving order.
    host::Ref<host::GameObject> cpGroup;
    host::Ref<host::GameObject> GlowingBall;
    // Found by name ("gameComplete") at the end.
    host::Ref<host::GameObject> comp;
    float speed = 0;
    host::Ref<host::GameObject> wellDone;

    void awake() override;
    void onTriggerEnter(host::Collider& other) override;
    void endgame();

    static void reflect(host::TypeBuilder<Check_points>& t);
};
