#pragma once
// Moves the ground-crack effect to where the player steps.
#include "host/reflect.h"

class MakeCrack : public host::Component {
public:
    host::Ref<host::GameObject> CrackEffect;
    void onTriggerEnter(host::Collider& other) override;
    static void reflect(host::TypeBuilder<MakeCrack>& t) { t.field("CrackEffect", &MakeCrack::CrackEffect); }
};
