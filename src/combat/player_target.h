#pragma once
// How the simple enemies keep hold of the player and aim at it.
#include "host/game_object.h"
#include "host/world.h"

namespace combat {

// After a form switch the old form is inactive; the new one carries the tag.
inline void refreshPlayer(host::World& world, host::Ref<host::GameObject>& player) {
    if (!player || !player->activeInHierarchy()) player = world.findWithTag("Player");
}

// Faces from `from` toward `to` on the ground plane, world up.
inline host::Quat flatLookRotation(host::Vec3 from, host::Vec3 to) {
    host::Vec3 d = to - from;
    d.y = 0;
    return host::Quat::lookRotation(d, host::Vec3::up());
}

} // namespace combat
