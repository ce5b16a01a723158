#pragma once
// JSON scene text to a checked scene record.
#include "engine/content/scene_record.h"
#include "host/assets.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SceneContext {
    const host::Assets* assets = nullptr;
    std::vector<std::string> layers; // layer names by index
};

// Throws ContentError naming `file`, the line and column, and what is wrong.
std::unique_ptr<SceneRecord> parseScene(std::string text, const std::string& file,
                                        const SceneContext& context);

} // namespace engine
