#pragma once
// A homing missile: after its launch animation (`StartFire`) it turns toward
// the shown aim marker, else "dummy", and hits what it homes on. Its root
// object lives at most 3 s.
#include "host/reflect.h"

class FollowMissile : public host::Component {
public:
    bool Fire = false;
    float Speed = 0;
    host::Ref<host::GameObject> Target;
    host::Ref<host::GameObject> parent;

    static constexpr float kLifetime = 3;
    static constexpr float kTurnRate = 12;

    void start() override;
    void StartFire();
    void fixedUpdate() override;
    void onTriggerEnter(host::Collider& other) override;

    static void reflect(host::TypeBuilder<FollowMissile>& t);

private:
    // The root that carries the lifetime; the missile itself when none is set.
    host::GameObject& root() const { return parent ? *parent : gameObject(); }
};
