#pragma once
// A pooled bullet: flies straight, hits enemies and traffic cars, and
// switches itself off 1.5 s after it was fired. A fire projectile (`Fire`)
// lingers instead and lands its hits 0.7 s late.
#include "host/reflect.h"

class Bullet : public host::Component {
public:
    float speed = 0;
    bool Fire = false;
    host::Ref<host::GameObject> Enemy;

    // Where a bullet that has hit waits out its lifetime.
    static constexpr host::Vec3 kParked{999999, 999999, 100000000};
    static constexpr float kLifetime = 1.5f;
    static constexpr float kFireDelay = 0.7f;

    void onEnable() override;
    void fixedUpdate() override;
    void onTriggerEnter(host::Collider& other) override;
    void FireDestroy();

    static void reflect(host::TypeBuilder<Bullet>& t);

private:
    host::Routine expire();
};
