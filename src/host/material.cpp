/*
 * Finds and replaces a material's textures by linear search on slot name.
 */
#include "host/material.h"

namespace host {

const Texture* Material::texture(std::string_view slot) const {
    for (const auto& [name, texture] : slots_)
        if (name == slot) return texture;
    return nullptr;
}

void Material::setTexture(std::string_view slot, const Texture* texture) {
    for (auto& [name, current] : slots_)
        if (name == slot) {
            current = texture;
            return;
        }
    // Only a name not yet present gets here, so names stay unique.
    slots_.emplace_back(slot, texture);
}

} // namespace host
