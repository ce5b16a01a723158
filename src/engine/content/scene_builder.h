#pragma once
// A checked scene record to live objects in a world.
#include "engine/content/scene_record.h"
#include "host/world.h"

namespace engine {

// Creates every object and component, sets the designer fields, then wakes
// the active objects root by root.
void buildScene(host::World& world, const SceneRecord& scene);

} // namespace engine
