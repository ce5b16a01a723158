/*
 * Turns world-space boxes into Detour navigation tiles, and tiles into a mesh.
 * NavTileGrid::covering lays a square grid over the walkable boxes; buildNavTile then runs the
 * whole Recast pipeline for one tile, from triangle soup to serialised bytes, and shares no state
 * with other tiles. Box edits rely on tilesTouched naming at least the tiles whose input
 * buildNavTile would gather the box into, so both pad by borderCells. makeTiledNavMesh must get
 * the same grid the tiles were built on, because tile coordinates and sizes come from it.
 * putNavTile then places or swaps single tiles, and buildNavMesh chains all of these steps.
 */
#include "engine/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace engine {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Larger grids cost more memory and bake time than game scenes are worth.
constexpr float kMaxCellsPerSide = 2048;
// Cells a tile's Recast input reaches past its edges, so erosion and
// ledges see the neighbours.
constexpr int kBorderPadding = 3;

// Both the tile input and tilesTouched use this width. The radius rounds up to whole cells first:
// 0.5 at a cell size of 0.3 is 1.67 cells, so 2, plus 3 gives 5.
int borderCells(const host::NavMeshBuildSettings& s, float cs) {
    return static_cast<int>(std::ceil(s.agentRadius / cs)) + kBorderPadding;
}

struct Bounds {
    float minX, minZ, maxX, maxZ;
};

// Only the x and z extent counts, since the grid is flat: boxes at different heights can share a
// tile.
Bounds flatBounds(const NavBox& box) {
    Bounds b{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const host::Vec3& c : box.corners) {
        b.minX = std::min(b.minX, c.x);
        b.minZ = std::min(b.minZ, c.z);
        b.maxX = std::max(b.maxX, c.x);
        b.maxZ = std::max(b.maxZ, c.z);
    }
    return b;
}

// Corner indices around each face, in the bit order of NavBox: 0, 2, 6, 4 all have bit 0 clear, so
// they are the -x face. The winding differs from face to face, and addBox corrects it per
// triangle.
constexpr int kQuads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                              {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

// Flat arrays as Recast takes them: three floats a vertex, three indices a triangle, one area a
// triangle.
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

// Appends the box as 8 vertices and 12 triangles. An obstacle goes in too, with no walkable area,
// so its solid volume still blocks the floors it cuts through.
void addBox(rcContext& ctx, Soup& soup, const NavBox& box, float walkableSlope) {
    // Triangle indices are relative to the whole soup, so each box's corners are shifted by the
    // vertices already there: the third box starts at 16.
    const int base = static_cast<int>(soup.verts.size() / 3);
    host::Vec3 center;
    for (const host::Vec3& c : box.corners) {
        soup.verts.insert(soup.verts.end(), {c.x, c.y, c.z});
        center += c * 0.125f;
    }
    const size_t firstTri = soup.tris.size() / 3;
    for (const auto& q : kQuads) {
        for (const auto [a, b, c] : {std::array{q[0], q[1], q[2]}, std::array{q[0], q[2], q[3]}}) {
            const host::Vec3 p = box.corners[a], e0 = box.corners[b] - p, e1 = box.corners[c] - p;
            const host::Vec3 mid = (p + box.corners[b] + box.corners[c]) / 3;
            // Outward winding, so Recast sees the up faces as floors.
            if (dot(cross(e0, e1), mid - center) >= 0)
                soup.tris.insert(soup.tris.end(), {base + a, base + b, base + c});
            else
                soup.tris.insert(soup.tris.end(), {base + a, base + c, base + b});
        }
    }
    const int count = static_cast<int>(soup.tris.size() / 3 - firstTri);
    // The new triangles start as unwalkable; the marking below only raises those whose upward
    // slope is within the limit, so the sides and underside of a walkable box stay unwalkable.
    soup.areas.resize(soup.areas.size() + count, RC_NULL_AREA);
    if (box.walkable)
        rcMarkWalkableTriangles(&ctx, walkableSlope, soup.verts.data(),
                                static_cast<int>(soup.verts.size() / 3), soup.tris.data() + firstTri * 3,
                                count, soup.areas.data() + firstTri);
}

// Makes a Recast free function into a unique_ptr deleter, so each early return in buildNavTile
// releases what was allocated up to then.
template <class T, void (*Free)(T*)> struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)> using RcPtr = std::unique_ptr<T, RcDeleter<T, Free>>;

} // namespace

// Corner i takes the positive half extent on each axis whose bit is set: 5 is binary 101, so +x,
// -y, +z. kQuads depends on this order.
NavBox navBox(host::Vec3 center, host::Vec3 half, host::Quat rotation, bool walkable) {
    NavBox box;
    box.walkable = walkable;
    for (int i = 0; i < 8; ++i) {
        const host::Vec3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
        box.corners[i] = center + rotation * corner;
    }
    return box;
}

// Compares corner by corner, so the same volume with its corners numbered differently counts as
// another box. The tolerance is 1e-4 up to a coordinate of 1 and grows with it beyond: 0.05 at
// 500.
bool sameBox(const NavBox& a, const NavBox& b) {
    if (a.walkable != b.walkable) return false;
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k) {
            const float p = (&a.corners[i].x)[k], q = (&b.corners[i].x)[k];
            if (std::abs(p - q) > 1e-4f * std::max(1.0f, std::abs(p))) return false;
        }
    return true;
}

// Obstacles do not widen the grid, as they add no floor.
NavTileGrid NavTileGrid::covering(const std::vector<NavBox>& boxes, const host::NavMeshBuildSettings& s) {
    Bounds all{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (const NavBox& box : boxes) {
        if (!box.walkable) continue;
        const Bounds b = flatBounds(box);
        all = {std::min(all.minX, b.minX), std::min(all.minZ, b.minZ), std::max(all.maxX, b.maxX),
               std::max(all.maxZ, b.maxZ)};
    }
    NavTileGrid grid;
    // With no walkable box the minimum is still FLT_MAX and the maximum -FLT_MAX, so the first
    // test fails and the empty grid is returned. An extent too large for a float ends the same
    // way.
    if (!(all.minX <= all.maxX) || !std::isfinite(all.maxX - all.minX) || !std::isfinite(all.maxZ - all.minZ))
        return grid;
    const float extent = std::max(all.maxX - all.minX, all.maxZ - all.minZ);
    // Large scenes get coarser cells instead of more of them: an extent of 1024 needs at least
    // 1024 / 2048 = 0.5 a cell, whatever the settings ask for. This also bounds the grid at about
    // 43 tiles a side (2048 / 48).
    grid.cellSize = std::max(s.cellSize, extent / kMaxCellsPerSide);
    grid.originX = all.minX;
    grid.originZ = all.minZ;
    // A flat extent of zero still gets one tile.
    grid.tilesX = std::max(1, static_cast<int>(std::ceil((all.maxX - all.minX) / grid.tileSide())));
    grid.tilesZ = std::max(1, static_cast<int>(std::ceil((all.maxZ - all.minZ) / grid.tileSide())));
    return grid;
}

// Tells whether the grid can stay when a box is added or moved. An obstacle never forces a new
// grid, because covering ignores it too.
bool NavTileGrid::covers(const NavBox& box) const {
    if (!box.walkable) return true;
    const Bounds b = flatBounds(box);
    return b.minX >= originX && b.minZ >= originZ && b.maxX <= originX + tilesX * tileSide() &&
           b.maxZ <= originZ + tilesZ * tileSide();
}

std::array<int, 4> NavTileGrid::tilesTouched(const NavBox& box, const host::NavMeshBuildSettings& s) const {
    const Bounds b = flatBounds(box);
    const float pad = static_cast<float>(borderCells(s, cellSize)) * cellSize, side = tileSide();
    auto tile = [&](float at, float origin, int count) {
        // Clamping before the cast keeps far-off positions within what an int can hold. The values
        // -1 and count stand for "off the grid" on either side.
        return static_cast<int>(
            std::clamp(std::floor((at - origin) / side), -1.0f, static_cast<float>(count)));
    };
    std::array<int, 4> r{tile(b.minX - pad, originX, tilesX), tile(b.minZ - pad, originZ, tilesZ),
                         tile(b.maxX + pad, originX, tilesX), tile(b.maxZ + pad, originZ, tilesZ)};
    // For a box wholly off the grid the range comes out empty, first above last: past the right
    // edge of 4 tiles both ends are 4, and the last becomes 3. Loops over the range then do
    // nothing.
    r[0] = std::max(r[0], 0);
    r[1] = std::max(r[1], 0);
    r[2] = std::min(r[2], tilesX - 1);
    r[3] = std::min(r[3], tilesZ - 1);
    return r;
}

// Each step that fails returns the tile with empty data, just like a tile with nothing walkable,
// so callers see one kind of empty result.
NavTile buildNavTile(const std::vector<NavBox>& boxes, const host::NavMeshBuildSettings& s,
                     const NavTileGrid& grid, int x, int z) {
    NavTile tile{x, z, {}};
    const int border = borderCells(s, grid.cellSize);
    const float pad = static_cast<float>(border) * grid.cellSize, side = grid.tileSide();
    const float minX = grid.originX + x * side - pad, minZ = grid.originZ + z * side - pad;
    const float maxX = minX + side + 2 * pad, maxZ = minZ + side + 2 * pad;

    rcContext ctx(false);
    Soup soup;
    for (const NavBox& box : boxes) {
        const Bounds b = flatBounds(box);
        // The overlap test includes the border, so a box in the next tile can still erode or block
        // this one. Both tiles then see the same geometry along their shared edge.
        if (b.maxX >= minX && b.minX <= maxX && b.maxZ >= minZ && b.minZ <= maxZ)
            addBox(ctx, soup, box, s.maxSlope);
    }
    if (std::none_of(soup.areas.begin(), soup.areas.end(), [](unsigned char a) { return a != RC_NULL_AREA; }))
        return tile;

    rcConfig cfg{};
    const int nverts = static_cast<int>(soup.verts.size() / 3);
    const int ntris = static_cast<int>(soup.tris.size() / 3);
    // Only the vertical range is kept from the geometry. The x and z bounds are set to the padded
    // tile, so that cells line up between neighbours.
    rcCalcBounds(soup.verts.data(), nverts, cfg.bmin, cfg.bmax);
    cfg.bmin[0] = minX;
    cfg.bmin[2] = minZ;
    cfg.bmax[0] = maxX;
    cfg.bmax[2] = maxZ;
    // Leaves headroom above the highest surface for the agent to stand in.
    cfg.bmax[1] += s.agentHeight;
    // Recast rounds span tops up to the next cell: put the cell boundaries a
    // hair below the grid of cellHeight, so floors at round heights stay put.
    cfg.bmin[1] = std::floor(cfg.bmin[1] / s.cellHeight) * s.cellHeight - s.cellHeight * 0.99f;
    cfg.cs = grid.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Rounding goes against the agent each time. With 0.2 high cells a height of 1.7 needs 9 cells
    // and a climb of 0.5 allows only 2; a radius of 0.4 on 0.3 wide cells erodes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // The limit is 12 world units turned into cells: 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so their world size grows with the cell size.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is also Detour's DT_VERTS_PER_POLYGON; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = NavTileGrid::kTileCells;
    cfg.borderSize = border;
    // The border lies on both sides: with 5 border cells the field is 48 + 10 = 58 cells wide.
    cfg.width = cfg.height = NavTileGrid::kTileCells + 2 * border;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    RcPtr<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return tile;
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), soup.areas.data(), ntris,
                              *hf, cfg.walkableClimb))
        return tile;
    // This filter can make spans walkable again, so it has to run before the ledge filter, whose
    // result it would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return tile;
    hf.reset();
    // The order matters: erosion changes which cells are walkable, the distance field measures
    // what is left, and the regions are grown from that field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return tile;

    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return tile;
    if (cset->nconts == 0) return tile;
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return tile;
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return tile;
    if (pmesh->npolys == 0) return tile;
    // Detour's query filter passes over polygons without a flag, so walkable ones need at least
    // one.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes the agent sizes in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    params.tileX = x;
    params.tileY = z;
    params.tileLayer = 0;
    // The polygon mesh's bounds no longer contain the border, so they are the tile itself; cfg's
    // bounds would be too wide.
    std::memcpy(params.bmin, pmesh->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, pmesh->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return tile;
    // Detour allocated the block, so it is copied into the vector and given back with dtFree.
    tile.data.assign(data, data + size);
    dtFree(data);
    return tile;
}

// Goes row by row along z. Empty tiles are left out, so a tile's place in the result says nothing
// of its coordinates; use its x and z.
std::vector<NavTile> buildNavTiles(const std::vector<NavBox>& boxes, const host::NavMeshBuildSettings& s,
                                   const NavTileGrid& grid) {
    std::vector<NavTile> tiles;
    for (int z = 0; z < grid.tilesZ; ++z)
        for (int x = 0; x < grid.tilesX; ++x) {
            NavTile t = buildNavTile(boxes, s, grid, x, z);
            if (!t.data.empty()) tiles.push_back(std::move(t));
        }
    return tiles;
}

namespace {

// A polygon reference has 22 bits for the tile and the polygon within it.
int tileBits(const NavTileGrid& grid) {
    // Detour wants a power of two: 5 x 3 = 15 tiles round up to 16, which takes 4 bits and leaves
    // 18 for polygons, 262144 a tile. The 22 bits leave 10 of a 32-bit reference for the salt, the
    // fewest dtNavMesh::init accepts.
    const unsigned tiles = dtNextPow2(static_cast<unsigned>(grid.tilesX * grid.tilesZ));
    return std::min(static_cast<int>(dtIlog2(tiles)), 14);
}

} // namespace

int navPolyLimit(const NavTileGrid& grid) {
    if (grid.tilesX <= 0 || grid.tilesZ <= 0) return 0;
    return 1 << (22 - tileBits(grid));
}

// Also null when Detour cannot allocate or initialise the mesh.
NavMeshPtr makeTiledNavMesh(const NavTileGrid& grid) {
    if (grid.tilesX <= 0 || grid.tilesZ <= 0) return nullptr;
    dtNavMeshParams params{};
    params.orig[0] = grid.originX;
    params.orig[2] = grid.originZ;
    params.tileWidth = params.tileHeight = grid.tileSide();
    params.maxTiles = 1 << tileBits(grid);
    params.maxPolys = navPolyLimit(grid);
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) return nullptr;
    return mesh;
}

// The old tile goes first, because addTile refuses an occupied place. If adding then fails, the
// place stays empty and false is returned. References to the old tile's polygons stop being valid.
bool putNavTile(dtNavMesh& mesh, int x, int z, const std::vector<unsigned char>& data) {
    if (const dtMeshTile* old = mesh.getTileAt(x, z, 0))
        mesh.removeTile(mesh.getTileRef(old), nullptr, nullptr);
    if (data.empty()) return true;
    auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
    if (!copy) return false;
    std::memcpy(copy, data.data(), data.size());
    // With DT_TILE_FREE_DATA the mesh owns the copy and frees it with the tile, but only once
    // addTile succeeds; until then it is ours to free.
    if (dtStatusFailed(mesh.addTile(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(copy);
        return false;
    }
    return true;
}

// One tile that cannot be added discards the whole mesh, so the caller never gets one with holes
// from a failed add.
NavMeshPtr buildNavMesh(const std::vector<NavBox>& boxes, const host::NavMeshBuildSettings& s) {
    const NavTileGrid grid = NavTileGrid::covering(boxes, s);
    const std::vector<NavTile> tiles = buildNavTiles(boxes, s, grid);
    if (tiles.empty()) return nullptr;
    NavMeshPtr mesh = makeTiledNavMesh(grid);
    if (!mesh) return nullptr;
    for (const NavTile& t : tiles)
        if (!putNavTile(*mesh, t.x, t.z, t.data)) return nullptr;
    return mesh;
}

} // namespace engine
