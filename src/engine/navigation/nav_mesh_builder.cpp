#include "engine/navigation/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Larger grids cost more memory and bake time than game scenes are worth.
constexpr float kMaxCellsPerSide = 2048;

constexpr int kQuads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                              {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
};

void addBox(rcContext& ctx, Soup& soup, const NavBox& box, float walkableSlope) {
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
    soup.areas.resize(soup.areas.size() + count, RC_NULL_AREA);
    if (box.walkable)
        rcMarkWalkableTriangles(&ctx, walkableSlope, soup.verts.data(),
                                static_cast<int>(soup.verts.size() / 3), soup.tris.data() + firstTri * 3,
                                count, soup.areas.data() + firstTri);
}

template <class T, void (*Free)(T*)> struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)> using RcPtr = std::unique_ptr<T, RcDeleter<T, Free>>;

} // namespace

NavMeshPtr buildNavMesh(const std::vector<NavBox>& boxes, const host::NavMeshBuildSettings& s) {
    rcContext ctx(false);
    Soup soup;
    for (const NavBox& box : boxes)
        addBox(ctx, soup, box, s.maxSlope);
    if (std::none_of(soup.areas.begin(), soup.areas.end(), [](unsigned char a) { return a != RC_NULL_AREA; }))
        return nullptr;

    rcConfig cfg{};
    const int nverts = static_cast<int>(soup.verts.size() / 3);
    const int ntris = static_cast<int>(soup.tris.size() / 3);
    rcCalcBounds(soup.verts.data(), nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;
    // Recast rounds span tops up to the next cell: put the cell boundaries a
    // hair below the grid of cellHeight, so floors at round heights stay put.
    cfg.bmin[1] = std::floor(cfg.bmin[1] / s.cellHeight) * s.cellHeight - s.cellHeight * 0.99f;
    const float extent = std::max(cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
    cfg.cs = std::max(s.cellSize, extent / kMaxCellsPerSide);
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RcPtr<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), soup.areas.data(), ntris,
                              *hf, cfg.walkableClimb))
        return nullptr;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return nullptr;
    hf.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return nullptr;

    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return nullptr;
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return nullptr;
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return nullptr;
    if (pmesh->npolys == 0) return nullptr;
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
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    std::memcpy(params.bmin, pmesh->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, pmesh->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return nullptr;
    }
    return mesh;
}

} // namespace engine
