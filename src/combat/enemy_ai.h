#pragma once
// A simple enemy's detection volume: while the player is inside, the soldier
// stands, turns to face it and shows the in-range animation; outside, the
// chase object takes over.
#include "host/reflect.h"

class EnemyAi : public host::Component {
public:
    bool EnemyInRange = false;
    // Read by the attack effect: the soldier faces the player closely enough to hit.
    bool ZeroAngle = false;
    host::Ref<host::GameObject> Soldier;
    host::Ref<host::GameObject> Player;
    host::Ref<host::GameObject> RunCube;
    host::Ref<host::GameObject> MyPainEffect;
    float Damping = 0;

    void fixedUpdate() override;
    void onTriggerEnter(host::Collider& other) override;
    void onTriggerExit(host::Collider& other) override;

    static void reflect(host::TypeBuilder<EnemyAi>& t);

private:
    void engage();
};
