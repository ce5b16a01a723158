#pragma once
// On-screen button sets shown and hidden together, in array order.
#include "host/game_object.h"

#include <vector>

inline void setAllActive(const std::vector<host::Ref<host::GameObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->setActive(active);
}
