#pragma once
// Swaps two sets of on-screen buttons while an attack runs.
#include "host/reflect.h"

#include <vector>

class DinoAttacks : public host::Component {
public:
    std::vector<host::Ref<host::GameObject>> RemoveButton;
    std::vector<host::Ref<host::GameObject>> ShowButtons;

    void DoAttack();
    void StopAttack() { invoke("StopFire", 1); }
    void StopFire();

    static void reflect(host::TypeBuilder<DinoAttacks>& t);
};
