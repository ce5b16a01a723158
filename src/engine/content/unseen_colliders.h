#pragma once
// A warning, not an error, at load: a solid, still box collider that a player
// can walk into should be seen. Each such collider needs a renderer on its
// object or on a direct child whose bounds match the collider's within a
// quarter of its size on each axis. A collider counts when it is active and
// enabled, not a trigger, on no body (nor under one: a ragdoll's bones move),
// and its lowest point lies under `kReachHeight` (a box high above the ground
// is a target, not a wall).
#include "engine/content/scene_record.h"

#include <string>
#include <vector>

namespace engine {

inline constexpr float kReachHeight = 10;

// "FILE:LINE:COLUMN: the solid collider of ..." for each unseen collider, in file order.
std::vector<std::string> unseenColliders(const SceneRecord& scene);

} // namespace engine
