// Feeds arbitrary bytes to the navigation bake reader, with the trailer
// recomputed so the bytes reach the tile checks, and drives every mesh it
// accepts through Detour: tiles added, then nearest polygons, paths, heights
// and ray casts across the grid. What must hold for every input:
//  - nothing but ContentError escapes the reader, naming the file;
//  - a bake that reads goes into Detour and answers queries without a fault
//    the sanitizers see.
#include "engine/content/content_error.h"
#include "engine/navigation/nav_bake.h"
#include "engine/navigation/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kFile = "fuzz.navmesh";

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "navmesh property broken: %s\n", what);
    std::abort();
}

void query(const dtNavMesh& mesh, const engine::NavTileGrid& grid) {
    dtNavMeshQuery q;
    if (dtStatusFailed(q.init(&mesh, 256))) return;
    const dtQueryFilter filter;
    const float side = grid.tileSide();
    const float extents[3] = {side, 50, side};
    std::vector<dtPolyRef> found;
    std::vector<float> points;
    for (int z = 0; z < grid.tilesZ && z < 4; ++z)
        for (int x = 0; x < grid.tilesX && x < 4; ++x) {
            const float centre[3] = {grid.originX + (x + 0.5f) * side, 0, grid.originZ + (z + 0.5f) * side};
            dtPolyRef ref = 0;
            float nearest[3];
            if (dtStatusFailed(q.findNearestPoly(centre, extents, &filter, &ref, nearest)) || !ref) continue;
            float height = 0, closest[3];
            q.getPolyHeight(ref, nearest, &height);
            q.closestPointOnPoly(ref, centre, closest, nullptr);
            found.push_back(ref);
            points.insert(points.end(), nearest, nearest + 3);
        }
    if (found.size() < 2) return;
    const float* from = &points[0];
    const float* to = &points[points.size() - 3];
    dtPolyRef path[64];
    int count = 0;
    q.findPath(found.front(), found.back(), from, to, &filter, path, &count, 64);
    if (count > 0) {
        float corners[3 * 16];
        unsigned char flags[16];
        dtPolyRef refs[16];
        int corner = 0;
        q.findStraightPath(from, to, path, count, corners, flags, refs, &corner, 16);
    }
    float t = 0, normal[3];
    dtPolyRef hits[16];
    int hitCount = 0;
    q.raycast(found.front(), from, to, &filter, &t, normal, hits, &hitCount, 16);
    float distance = 0, hitPos[3], hitNormal[3];
    q.findDistanceToWall(found.front(), from, side, &filter, &distance, hitPos, hitNormal);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() >= sizeof(std::uint64_t)) {
        const std::size_t body = bytes.size() - sizeof(std::uint64_t);
        const std::uint64_t trailer = engine::navBakeTrailer(std::string_view(bytes).substr(0, body));
        std::memcpy(bytes.data() + body, &trailer, sizeof trailer);
    }
    engine::NavBake bake;
    try {
        bake = engine::parseNavBake(bytes, kFile);
    } catch (const engine::ContentError& e) {
        require(e.file() == kFile, "an error names the file");
        require(!e.message().empty(), "an error says what is wrong");
        return 0;
    }
    engine::NavMeshPtr mesh = engine::makeTiledNavMesh(bake.grid);
    if (!mesh) return 0;
    for (const engine::NavTile& t : bake.tiles)
        engine::putNavTile(*mesh, t.x, t.z, t.data);
    query(*mesh, bake.grid);
    return 0;
}
