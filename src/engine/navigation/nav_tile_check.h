#pragma once
// Detour trusts the counts in a tile's header and lays the tile out from
// them; a baked tile is checked here before Detour sees it, so a damaged or
// altered bake is refused instead of corrupting memory.
#include "engine/navigation/nav_mesh_builder.h"

#include <optional>
#include <span>
#include <string>

namespace engine {

// What a tile must keep to go into the mesh of a grid.
struct NavTileLimits {
    int tilesX = 0, tilesZ = 0;
    int maxPolys = 0; // polygons one tile may hold
};

NavTileLimits navTileLimits(const NavTileGrid& grid);

// What is wrong with `data` as Detour tile data within `limits`, or nothing
// when Detour can take it as it is.
std::optional<std::string> navTileFault(std::span<const unsigned char> data, const NavTileLimits& limits);

} // namespace engine
