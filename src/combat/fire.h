#pragma once
// The fire manager: fires the pooled bullets from the active form's shoot
// point, turns an aiming form toward the aim point, and starts the magic
// attack and the missile launch.
#include "host/reflect.h"

#include <vector>

class Fire : public host::Component {
public:
    bool Focus = false;
    std::vector<host::Ref<host::GameObject>> bullets;
    float Damping = 0;
    host::Ref<host::GameObject> bullet;
    host::Ref<host::GameObject> shootpoint;
    host::Ref<host::GameObject> Player;
    host::Ref<host::GameObject> LookPoint;
    host::Ref<host::GameObject> Dino;

    void update() override;
    void FireBullet();
    void MagicFire();
    void UndoMagic();
    void FollowFire();
    void SetDamping(float f) { Damping = f; }

    static void reflect(host::TypeBuilder<Fire>& t);

private:
    void castHitRay();

    int i = 0;
    bool poolErrorLogged_ = false;
};
