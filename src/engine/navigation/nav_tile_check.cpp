/*
 * Checks the bytes of one serialised Detour tile and reports the first thing wrong with it, or
 * nothing. The checks go from the outside in, and each relies on those before it: the header's
 * counts are bounded, the layout computed from them must match the data's size exactly, the counts
 * must agree with each other, and only then are single records read. Layout says where each part
 * lies and Tile copies records out of it. A Fault carries the wording for the caller's message,
 * and an empty one means the check passed.
 */
#include "engine/navigation/nav_tile_check.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

using Fault = std::optional<std::string>;

// Far beyond any scene; Detour squares distances, and an infinite one leaves
// its closest-edge search with no edge to read.
constexpr float kMaxCoordinate = 1e7f;
bool inReach(float f) { return std::abs(f) <= kMaxCoordinate; } // false for NaN too

// One part of the tile: where Detour puts it, and how many records it holds.
struct Part {
    // A byte offset from the start of the tile.
    std::int64_t at = 0;
    std::int64_t count = 0;
};

// The tile's parts in Detour's order, each padded to 4 bytes as Detour pads it.
struct Layout {
    // The order of the place calls below is the file format: each part starts where the one before
    // it ended, so swapping two of them moves everything after.
    Part verts, polys, links, detailMeshes, detailVerts, detailTris, bvNodes, offMesh;
    std::int64_t size = 0;

    explicit Layout(const dtMeshHeader& h) {
        size = dtAlign4(static_cast<int>(sizeof(dtMeshHeader)));
        place(verts, h.vertCount, sizeof(float) * 3);
        place(polys, h.polyCount, sizeof(dtPoly));
        place(links, h.maxLinkCount, sizeof(dtLink));
        place(detailMeshes, h.detailMeshCount, sizeof(dtPolyDetail));
        place(detailVerts, h.detailVertCount, sizeof(float) * 3);
        place(detailTris, h.detailTriCount, 4);
        place(bvNodes, h.bvNodeCount, sizeof(dtBVNode));
        place(offMesh, h.offMeshConCount, sizeof(dtOffMeshConnection));
    }

private:
    // Counts are checked non-negative and below 2^24 first, so this cannot overflow.
    void place(Part& part, int count, std::size_t record) {
        // The running size is this part's offset until its own bytes are added. Rounding goes up
        // to the next multiple of 4: 10 bytes become (10 + 3) & ~3 = 12.
        part = {size, count};
        size += (static_cast<std::int64_t>(count) * static_cast<std::int64_t>(record) + 3) & ~std::int64_t{3};
    }
};

// A view of the caller's bytes, which must outlive it. It does no bounds checks: a read stays
// inside only because navTileFault has matched the layout to the size and the callers keep their
// index within the part.
class Tile {
public:
    explicit Tile(std::span<const unsigned char> data) : data_(data) {}

    // The index counts in units of T, not in the part's records, so a vertex part can be read as
    // floats and the detail triangles as bytes. The copy is there because the bytes need not be
    // aligned for T.
    template <class T> T at(const Part& part, std::int64_t i) const {
        T v;
        std::memcpy(&v, data_.data() + part.at + i * static_cast<std::int64_t>(sizeof(T)), sizeof v);
        return v;
    }
    // Ten vertices at three floats each are read as 30 floats.
    bool floatsInReach(const Part& part, std::int64_t perRecord) const {
        for (std::int64_t i = 0; i < part.count * perRecord; ++i)
            if (!inReach(at<float>(part, i))) return false;
        return true;
    }

private:
    std::span<const unsigned char> data_;
};

std::string text(std::int64_t n) { return std::to_string(n); }

// Has to pass before a Layout is made, as it is what keeps the counts non-negative and bounded.
Fault headerFault(const dtMeshHeader& h, const NavTileLimits& limits) {
    if (h.magic != DT_NAVMESH_MAGIC) return "is not Detour tile data";
    if (h.version != DT_NAVMESH_VERSION) return "has Detour tile version " + text(h.version);
    // Detour's tile y is the grid's z. Only layer 0 is accepted, the one layer putNavTile works
    // on.
    if (h.x < 0 || h.y < 0 || h.x >= limits.tilesX || h.y >= limits.tilesZ || h.layer != 0)
        return "lies at (" + text(h.x) + ", " + text(h.y) + ", layer " + text(h.layer) + "), outside the " +
               text(limits.tilesX) + " x " + text(limits.tilesZ) + " grid";
    constexpr int kMaxCount = 1 << 24;
    const struct {
        const char* name;
        int count;
    } counts[] = {{"polygons", h.polyCount},
                  {"vertices", h.vertCount},
                  {"links", h.maxLinkCount},
                  {"detail meshes", h.detailMeshCount},
                  {"detail vertices", h.detailVertCount},
                  {"detail triangles", h.detailTriCount},
                  {"bounding-volume nodes", h.bvNodeCount},
                  {"off-mesh connections", h.offMeshConCount}};
    // Reports the first count out of range, by its name in the table.
    for (const auto& c : counts)
        if (c.count < 0 || c.count > kMaxCount) return "claims " + text(c.count) + " " + c.name;
    return std::nullopt;
}

// How the counts must agree with each other and with the mesh.
Fault countsFault(const dtMeshHeader& h, const NavTileLimits& limits) {
    if (h.polyCount < 1 || h.polyCount > limits.maxPolys)
        return "has " + text(h.polyCount) + " polygons; a tile of this mesh holds 1 to " +
               text(limits.maxPolys);
    // Detour builds its free list of links from the last one down.
    if (h.maxLinkCount < 1) return "has no room for links";
    // Off-mesh connections take the last polygons, one each: with 12 polygons and 2 connections
    // the base must be 10. Testing the base's range first keeps the sum from overflowing.
    if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.offMeshBase + h.offMeshConCount != h.polyCount)
        return "has off-mesh connections from polygon " + text(h.offMeshBase) + " that do not end the " +
               text(h.polyCount) + " polygons";
    // Ground polygons have a detail mesh and off-mesh ones have none, so a polygon's index is also
    // that of its detail mesh.
    if (h.detailMeshCount != h.offMeshBase)
        return "has " + text(h.detailMeshCount) + " detail meshes for " + text(h.offMeshBase) + " polygons";
    for (float f : {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bmin[0], h.bmin[1], h.bmin[2],
                    h.bmax[0], h.bmax[1], h.bmax[2], h.bvQuantFactor})
        if (!inReach(f)) return "has a bound or agent size that is not a number in reach";
    return std::nullopt;
}

// Takes a polygon by its index, since the index alone decides whether it must be a ground polygon
// or an off-mesh connection.
Fault polyFault(const dtMeshHeader& h, const dtPoly& p, int index) {
    const std::string which = "polygon " + text(index);
    const bool offMesh = index >= h.offMeshBase;
    const unsigned type = p.getType();
    if (type != (offMesh ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND))
        return which + " has type " + text(type);
    // An off-mesh connection is just its two end points; a ground polygon needs at least a
    // triangle.
    if (offMesh ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON))
        return which + " has " + text(p.vertCount) + " vertices";
    for (int j = 0; j < p.vertCount; ++j) {
        if (p.verts[j] >= h.vertCount)
            return which + " uses vertex " + text(p.verts[j]) + " of " + text(h.vertCount);
        // A neighbour is stored as its index plus one, and 0 means none. So with 8 polygons the
        // value 8 is valid and names the last one, polygon 7.
        const unsigned nei = p.neis[j];
        if (nei & DT_EXT_LINK) {
            // On a tile border the low bits hold a side instead of a polygon, from 0 to 7.
            if ((nei & ~DT_EXT_LINK) > 7) return which + " has a border edge to no side";
        } else if (nei > static_cast<unsigned>(h.polyCount)) {
            return which + " has neighbour " + text(nei) + " of " + text(h.polyCount) + " polygons";
        }
    }
    return std::nullopt;
}

// Needs countsFault to have passed, so that the index has a detail mesh.
Fault detailFault(const Tile& t, const Layout& l, const dtPoly& p, int index) {
    const auto d = t.at<dtPolyDetail>(l.detailMeshes, index);
    const std::string which = "the detail mesh of polygon " + text(index);
    // The sum is taken in 64 bits: a base of 4294967295 plus 2 would wrap to 1 in 32 and slip
    // under the limit.
    if (std::int64_t{d.vertBase} + d.vertCount > l.detailVerts.count)
        return which + " uses detail vertices past the " + text(l.detailVerts.count);
    if (std::int64_t{d.triBase} + d.triCount > l.detailTris.count)
        return which + " uses detail triangles past the " + text(l.detailTris.count);
    // Detour's closest point on a polygon is on an edge of its triangles: it
    // needs one (a triangle with distinct corners always offers one) and,
    // off the triangles, one on the polygon's boundary.
    if (d.triCount == 0) return which + " has no triangles";
    bool boundary = false;
    for (std::int64_t k = 0; k < d.triCount; ++k) {
        // A detail triangle is four bytes, three corners and then the edge flags. For base 10 and
        // k = 2 the corners are bytes 48 to 50 and the flags byte 51.
        const unsigned char edges = t.at<unsigned char>(l.detailTris, (d.triBase + k) * 4 + 3);
        // Each edge has two bits of the flags. One boundary edge among all the polygon's triangles
        // is enough.
        for (int e = 0; e < 3; ++e)
            boundary = boundary || (dtGetDetailTriEdgeFlags(edges, e) & DT_DETAIL_EDGE_BOUNDARY);
        unsigned char corner[3];
        for (int c = 0; c < 3; ++c) {
            corner[c] = t.at<unsigned char>(l.detailTris, (d.triBase + k) * 4 + c);
            // Below the polygon's vertex count a corner is a polygon vertex, above it a detail one.
            if (corner[c] >= p.vertCount + d.vertCount)
                return which + " has a triangle corner " + text(corner[c]) + " past its " +
                       text(p.vertCount + d.vertCount) + " vertices";
        }
        if (corner[0] == corner[1] || corner[1] == corner[2] || corner[0] == corner[2])
            return which + " has a triangle with a corner twice";
    }
    if (!boundary) return which + " has no edge on the polygon's boundary";
    return std::nullopt;
}

// Detour walks the nodes as an array, going to the next one or skipping a subtree by the negated
// index.
Fault bvFault(const Tile& t, const Layout& l, int polyCount) {
    for (std::int64_t n = 0; n < l.bvNodes.count; ++n) {
        // A skip may land just past the last node, which ends the walk: of 8 nodes, node 5 may
        // skip 3 but not 4. A negative index always moves forward, so the walk cannot loop.
        const auto node = t.at<dtBVNode>(l.bvNodes, n);
        // A leaf names a polygon; any other node the distance to the next subtree.
        if (node.i >= 0 ? node.i >= polyCount
                        : node.i == INT32_MIN || -static_cast<std::int64_t>(node.i) > l.bvNodes.count - n)
            return "bounding-volume node " + text(n) + " points to " + text(node.i);
    }
    return std::nullopt;
}

Fault offMeshFault(const Tile& t, const Layout& l, const dtMeshHeader& h) {
    for (std::int64_t i = 0; i < l.offMesh.count; ++i) {
        const auto con = t.at<dtOffMeshConnection>(l.offMesh, i);
        // Connections and their polygons run in the same order, so connection i belongs to polygon
        // offMeshBase + i.
        if (con.poly != h.offMeshBase + i)
            return "off-mesh connection " + text(i) + " names polygon " + text(con.poly);
        // 0xff marks a connection that ends in its own tile; otherwise the side is that of the
        // neighbour it leads to.
        if (con.side != 0xff && con.side > 7) return "off-mesh connection " + text(i) + " goes to no side";
        // The position holds both end points, six floats.
        for (float f : con.pos)
            if (!inReach(f)) return "off-mesh connection " + text(i) + " is not at a place";
        if (!inReach(con.rad)) return "off-mesh connection " + text(i) + " has no radius";
    }
    return std::nullopt;
}

} // namespace

// Takes the polygon limit from navPolyLimit, as makeTiledNavMesh does, so a tile is measured
// against the mesh it will join.
NavTileLimits navTileLimits(const NavTileGrid& grid) {
    return {grid.tilesX, grid.tilesZ, navPolyLimit(grid)};
}

std::optional<std::string> navTileFault(std::span<const unsigned char> data, const NavTileLimits& limits) {
    if (data.size() < sizeof(dtMeshHeader))
        return "is " + text(static_cast<std::int64_t>(data.size())) + " bytes, shorter than a tile header";
    // Copied out rather than cast, since the span may start at any address.
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    if (Fault f = headerFault(h, limits)) return f;
    const Layout l(h);
    // Longer data is refused as well as shorter. Once this holds, every part lies within the data,
    // and the record checks below rest on that.
    if (l.size != static_cast<std::int64_t>(data.size()))
        return "is " + text(static_cast<std::int64_t>(data.size())) + " bytes where its counts need " +
               text(l.size);
    if (Fault f = countsFault(h, limits)) return f;
    const Tile t(data);
    if (!t.floatsInReach(l.verts, 3) || !t.floatsInReach(l.detailVerts, 3))
        return "has a vertex that is not a number in reach";
    for (int i = 0; i < h.polyCount; ++i) {
        const auto p = t.at<dtPoly>(l.polys, i);
        if (Fault f = polyFault(h, p, i)) return f;
        // Off-mesh polygons come after the last detail mesh and are passed over here.
        if (i < h.detailMeshCount)
            if (Fault f = detailFault(t, l, p, i)) return f;
    }
    if (Fault f = bvFault(t, l, h.polyCount)) return f;
    return offMeshFault(t, l, h);
}

} // namespace engine
