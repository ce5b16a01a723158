#pragma once
// Bakes Detour tiles from world-space boxes with Recast. The mesh is cut
// into square tiles on a grid fixed by the walkable geometry's extent, so a
// change rebuilds only the tiles it touches.
#include "host/math.h"
#include "host/navigation.h"

#include <array>
#include <memory>
#include <vector>

class dtNavMesh;

namespace engine {

struct NavBox {
    std::array<host::Vec3, 8> corners; // bit 0: +x, bit 1: +y, bit 2: +z of the box's own axes
    bool walkable = true;
};

NavBox navBox(host::Vec3 center, host::Vec3 half, host::Quat rotation, bool walkable);
// The same box within a hair (transforms computed two ways round differently).
bool sameBox(const NavBox& a, const NavBox& b);

// The tile grid: tile (x, z) covers origin + [x, x+1) x [z, z+1) tile sides.
struct NavTileGrid {
    float originX = 0, originZ = 0;
    float cellSize = 0;
    int tilesX = 0, tilesZ = 0;
    static constexpr int kTileCells = 48;
    float tileSide() const { return cellSize * kTileCells; }
    // Null grid (no tiles) when nothing is walkable.
    static NavTileGrid covering(const std::vector<NavBox>& boxes, const host::NavMeshBuildSettings& settings);
    bool covers(const NavBox& box) const;
    // The tiles whose Recast input a box reaches, clamped to the grid: x0, z0, x1, z1 inclusive.
    std::array<int, 4> tilesTouched(const NavBox& box, const host::NavMeshBuildSettings& settings) const;
    bool operator==(const NavTileGrid&) const = default;
};

struct NavTile {
    int x = 0, z = 0;
    std::vector<unsigned char> data; // Detour tile data; empty when nothing in the tile is walkable
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

NavTile buildNavTile(const std::vector<NavBox>& boxes, const host::NavMeshBuildSettings& settings,
                     const NavTileGrid& grid, int x, int z);
// Every non-empty tile of the grid.
std::vector<NavTile> buildNavTiles(const std::vector<NavBox>& boxes,
                                   const host::NavMeshBuildSettings& settings, const NavTileGrid& grid);
// Polygons one tile of the grid's mesh may hold.
int navPolyLimit(const NavTileGrid& grid);
// An empty tiled mesh on the grid; null when the grid has no tiles.
NavMeshPtr makeTiledNavMesh(const NavTileGrid& grid);
// Replaces tile (x, z) of the mesh by `data` (copied), or removes it when data is empty.
bool putNavTile(dtNavMesh& mesh, int x, int z, const std::vector<unsigned char>& data);

// The whole mesh at once; null when the boxes leave nothing walkable.
NavMeshPtr buildNavMesh(const std::vector<NavBox>& boxes, const host::NavMeshBuildSettings& settings);

} // namespace engine
