#pragma once
// What a player projectile does to what it hits: an enemy runs its death
// sequence, a traffic car relocates. A kill scores once: an enemy already
// marked for destruction this frame is not killed again.
#include "host/game_object.h"

namespace enemy_hits {

// Runs the enemy's death sequence unless it is already dying; true if it ran.
bool kill(host::GameObject& enemy);
void relocate(host::GameObject& car);

} // namespace enemy_hits
