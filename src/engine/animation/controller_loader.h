#pragma once
// Reads animator controller assets from content.
#include "engine/content/json.h"
#include "host/assets.h"

#include <string>

namespace engine {

// Adds the controller that `entry` (an "animatorControllers" item of
// assets.json) defines; throws ContentError at the faulty spot of `file`.
void addAnimatorController(host::Assets& assets, const std::string& name, const json::Value& entry,
                           const std::string& file);

} // namespace engine
