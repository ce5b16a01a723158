#pragma once
// The level-selection locks: the buttons up to the saved "lock" are open, and
// the `unlocked` marker sits on the newest of them.
#include "host/reflect.h"

#include <vector>

class LOCKMANAGERSCRIPT : public host::Component {
public:
    std::vector<host::Ref<host::GameObject>> Buttons;
    std::vector<host::Ref<host::GameObject>> Locks;
    // Shares the buttons' parent: it is placed by local position.
    host::Ref<host::GameObject> unlocked;

    void update() override;
    // Shows every lock marker; the next frame hides the open ones again.
    void LockAll();

    static void reflect(host::TypeBuilder<LOCKMANAGERSCRIPT>& t);
};
