// A bake is content anyone can edit, and its trailer is no seal: tile data
// altered or cut, with the trailer recomputed, is refused naming the file and
// the fault before Detour lays a tile out from its counts.
#include "engine/content/content_error.h"
#include "engine/navigation/nav_bake.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "support/scratch_folder.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace navigation_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The bake as shipped is the good starting point for the edits below, so their offsets and counts
// come from real data.
const fs::path kShipped = fs::path(TRIFORM_SOURCE_DIR) / "content" / "scenes" / "Outpost.navmesh";

// Where Detour lays out a tile's parts, worked out from its header as Detour does.
struct Parts {
    // Byte offsets from the start of the tile's data, in the order in which the parts lie there.
    // end is the length that the counts call for.
    std::size_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvNodes, offMesh, end;
    explicit Parts(const dtMeshHeader& h) {
        std::size_t at = dtAlign4(sizeof(dtMeshHeader));
        // Returns where a part begins and moves on past it, rounded up to a multiple of 4. Each
        // offset depends on the calls before it, so the calls below must stay in Detour's order.
        auto next = [&](std::size_t bytes) {
            const std::size_t here = at;
            at += dtAlign4(static_cast<int>(bytes));
            return here;
        };
        // A vertex is three floats, 12 bytes.
        verts = next(12 * h.vertCount);
        polys = next(sizeof(dtPoly) * h.polyCount);
        links = next(sizeof(dtLink) * h.maxLinkCount);
        detailMeshes = next(sizeof(dtPolyDetail) * h.detailMeshCount);
        detailVerts = next(12 * h.detailVertCount);
        // A detail triangle is 4 bytes: three corners and a byte of edge flags.
        detailTris = next(4 * h.detailTriCount);
        bvNodes = next(sizeof(dtBVNode) * h.bvNodeCount);
        offMesh = next(sizeof(dtOffMeshConnection) * h.offMeshConCount);
        end = at;
    }
};

// Copies the value out, changes it and copies it back, since a byte buffer need not be aligned for
// T. Callers name T themselves because it cannot be deduced from a lambda. The value must lie
// wholly inside the data.
template <class T> void edit(Bytes& data, std::size_t at, const std::function<void(T&)>& change) {
    T v;
    std::memcpy(&v, data.data() + at, sizeof v);
    change(v);
    std::memcpy(data.data() + at, &v, sizeof v);
}
// Gives a copy, so changing it leaves the tile alone; editHeader is the way to write. The data
// must be at least as long as a header.
dtMeshHeader header(const Bytes& data) {
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    return h;
}
void editHeader(Bytes& data, const std::function<void(dtMeshHeader&)>& change) {
    edit<dtMeshHeader>(data, 0, change);
}
// Takes `bytes` off the end of the part that starts at `part`, before `next`, and lowers its count.
void dropLast(Bytes& d, std::size_t Parts::*next, std::size_t bytes, int dtMeshHeader::*count) {
    // The part to shorten ends where the next one begins. The offset has to be worked out before
    // the count drops, because the lower count would move it. The bytes removed are a multiple of
    // 4 in every use here, so the length and the counts still agree afterwards.
    const std::size_t end = Parts(header(d)).*next;
    d.erase(d.begin() + static_cast<std::ptrdiff_t>(end - bytes),
            d.begin() + static_cast<std::ptrdiff_t>(end));
    editHeader(d, [count](dtMeshHeader& h) { h.*count -= 1; });
}
void editPoly(Bytes& data, int i, const std::function<void(dtPoly&)>& change) {
    edit<dtPoly>(data, Parts(header(data)).polys + i * sizeof(dtPoly), change);
}

class BakeTamper : public ::testing::Test {
protected:
    void SetUp() override {
        bake = engine::parseNavBake(testing_support::readFile(kShipped), kShipped.string());
        // The tile with the most polygons has inner neighbours and a real BV tree.
        for (std::size_t i = 0; i < bake.tiles.size(); ++i)
            if (header(bake.tiles[i].data).polyCount > header(bake.tiles[target].data).polyCount) target = i;
        // The cases edit polygons 0 to 2, detail triangles and BV nodes, so the chosen tile must
        // have them. A smaller bake stops here instead of having bytes outside its parts changed.
        ASSERT_GE(header(tile()).polyCount, 5);
        ASSERT_GT(header(tile()).bvNodeCount, 1);
        ASSERT_GT(header(tile()).detailTriCount, 1);
    }
    Bytes& tile() { return bake.tiles[target].data; }
    std::string tileName() const {
        return "tile (" + std::to_string(bake.tiles[target].x) + ", " + std::to_string(bake.tiles[target].z) +
               ")";
    }
    // Writes the bake (with a good trailer) and reads it back; the fault it is refused for.
    std::string refusal() {
        // Writing works out a trailer for the altered tiles, so the trailer matches and a refusal
        // has to come from looking at the content.
        engine::writeNavBake(bake, file);
        try {
            engine::readNavBake(scratch.path(), file);
        } catch (const engine::ContentError& e) {
            const std::string message = e.what();
            // rfind with position 0 matches only at the very start, so this checks that the
            // message begins with the file's path.
            EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
            EXPECT_NE(message.find("run `triform bake`"), std::string::npos) << message;
            return message;
        }
        // Contains none of the fault texts that callers search for, so a bake that is read without
        // complaint fails their checks.
        return "(read)";
    }

    testing_support::ScratchFolder scratch;
    // Built from scratch, so it must stay declared after it.
    fs::path file = scratch / "Outpost.navmesh";
    engine::NavBake bake;
    std::size_t target = 0;
};

TEST_F(BakeTamper, TheShippedBakeIsReadAndEveryTileGoesIn) {
    engine::writeNavBake(bake, file);
    const engine::NavBake again = engine::readNavBake(scratch.path(), file);
    // Goes one step past reading: Detour itself has to accept every tile, which shows that the
    // checks do not refuse good data.
    engine::NavMeshPtr mesh = engine::makeTiledNavMesh(again.grid);
    ASSERT_TRUE(mesh);
    for (const engine::NavTile& t : again.tiles)
        EXPECT_TRUE(engine::putNavTile(*mesh, t.x, t.z, t.data)) << t.x << ", " << t.z;
}

TEST_F(BakeTamper, AlteredTileDataIsRefusedNamingTheTileAndTheFault) {
    using Change = std::function<void(Bytes&)>;
    struct Case {
        const char* what;
        Change change;
        const char* fault;
    };
    // Cuts the bytes but leaves the header's counts alone, so the two disagree.
    const auto resize = [](double part) {
        return [part](Bytes& d) { d.resize(static_cast<std::size_t>(d.size() * part)); };
    };
    // Hides the function of the same name within this test, which is why the cases below call
    // ::navigation_test::header in full.
    const auto header = [](const std::function<void(dtMeshHeader&)>& f) {
        return [f](Bytes& d) { editHeader(d, f); };
    };
    const Case cases[] = {
        {"cut in half", resize(0.5), "bytes where its counts need"},
        {"cut to part of its header", [](Bytes& d) { d.resize(sizeof(dtMeshHeader) - 1); },
         "shorter than a tile header"},
        {"last part cut", [](Bytes& d) { d.resize(d.size() - 4); }, "bytes where its counts need"},
        {"one byte more", [](Bytes& d) { d.push_back(0); }, "bytes where its counts need"},
        {"polygons raised", header([](dtMeshHeader& h) { h.polyCount += 1; }), "bytes where its counts need"},
        {"polygons far past the mesh's limit", header([](dtMeshHeader& h) { h.polyCount = 1 << 20; }),
         "bytes where its counts need"},
        {"vertices raised", header([](dtMeshHeader& h) { h.vertCount += 1; }), "bytes where its counts need"},
        {"links raised", header([](dtMeshHeader& h) { h.maxLinkCount += 1000; }),
         "bytes where its counts need"},
        {"no links",
         [](Bytes& d) {
             // Takes links off one at a time, reading the header afresh each round, until none are
             // left. Length and counts agree throughout, so the size check passes and the missing
             // links are the fault found.
             while (::navigation_test::header(d).maxLinkCount > 0)
                 dropLast(d, &Parts::detailMeshes, sizeof(dtLink), &dtMeshHeader::maxLinkCount);
         },
         "no room for links"},
        {"detail triangles raised", header([](dtMeshHeader& h) { h.detailTriCount += 1; }),
         "bytes where its counts need"},
        {"BV nodes raised", header([](dtMeshHeader& h) { h.bvNodeCount += 8; }),
         "bytes where its counts need"},
        {"off-mesh connections raised", header([](dtMeshHeader& h) { h.offMeshConCount += 1; }),
         "bytes where its counts need"},
        {"off-mesh connections in the count only", header([](dtMeshHeader& h) { h.offMeshBase -= 1; }),
         "off-mesh connections from polygon"},
        {"a negative count", header([](dtMeshHeader& h) { h.detailVertCount = -1; }), "claims -1"},
        {"a count that overflows Detour's sizes", header([](dtMeshHeader& h) { h.vertCount = INT_MAX / 4; }),
         "claims"},
        {"a detail mesh dropped",
         [](Bytes& d) {
             // The bytes go with the count, so only comparing the number of detail meshes with the
             // number of polygons shows that one is missing.
             dropLast(d, &Parts::detailVerts, sizeof(dtPolyDetail), &dtMeshHeader::detailMeshCount);
         },
         "detail meshes for"},
        {"not Detour's", header([](dtMeshHeader& h) { h.magic = 0; }), "is not Detour tile data"},
        {"another Detour version", header([](dtMeshHeader& h) { h.version += 1; }), "Detour tile version"},
        {"outside the grid", header([](dtMeshHeader& h) { h.x = 99; }), "outside the 7 x 7 grid"},
        {"another layer", header([](dtMeshHeader& h) { h.layer = 1; }), "layer 1"},
        {"another tile's place", header([](dtMeshHeader& h) { h.x = (h.x + 1) % 7; }),
         "holds the data of tile"},
        {"bounds not a number", header([](dtMeshHeader& h) { h.bmin[1] = NAN; }), "not a number"},
        // The counts still add up to the length: the check looks inside.
        {"detail triangles cut",
         [](Bytes& d) { dropLast(d, &Parts::bvNodes, 4, &dtMeshHeader::detailTriCount); },
         "uses detail triangles past"},
        {"a polygon vertex out of range",
         [](Bytes& d) {
             // With n vertices the valid indices are 0 to n - 1, so n is the first one out of
             // range.
             const int n = ::navigation_test::header(d).vertCount;
             editPoly(d, 0, [n](dtPoly& p) { p.verts[1] = static_cast<unsigned short>(n); });
         },
         "polygon 0 uses vertex"},
        {"a neighbour out of range",
         [](Bytes& d) {
             // Detour stores a neighbour as its polygon's index plus one, with 0 for none. So n
             // still names the last polygon, and n + 1 is the first value that names nothing.
             const int n = ::navigation_test::header(d).polyCount;
             editPoly(d, 0, [n](dtPoly& p) { p.neis[0] = static_cast<unsigned short>(n + 1); });
         },
         "polygon 0 has neighbour"},
        {"a border edge to no side",
         [](Bytes& d) { editPoly(d, 1, [](dtPoly& p) { p.neis[0] = DT_EXT_LINK | 9; }); },
         "border edge to no side"},
        {"too many polygon corners", [](Bytes& d) { editPoly(d, 2, [](dtPoly& p) { p.vertCount = 200; }); },
         "polygon 2 has 200 vertices"},
        {"a polygon of another type",
         [](Bytes& d) { editPoly(d, 0, [](dtPoly& p) { p.setType(DT_POLYTYPE_OFFMESH_CONNECTION); }); },
         "polygon 0 has type 1"},
        {"a detail triangle corner out of range",
         [](Bytes& d) { d[Parts(::navigation_test::header(d)).detailTris + 1] = 200; },
         "has a triangle corner 200"},
        {"a detail mesh with no triangles",
         [](Bytes& d) {
             edit<dtPolyDetail>(d, Parts(::navigation_test::header(d)).detailMeshes,
                                [](dtPolyDetail& m) { m.triCount = 0; });
         },
         "detail mesh of polygon 0 has no triangles"},
        {"a detail triangle with a corner twice",
         [](Bytes& d) {
             // Gives the second corner the value of the first, so the triangle has no area
             // although each corner is in range.
             const std::size_t at = Parts(::navigation_test::header(d)).detailTris;
             d[at + 1] = d[at];
         },
         "a triangle with a corner twice"},
        {"detail triangles off the boundary",
         [](Bytes& d) {
             const dtMeshHeader h = ::navigation_test::header(d);
             // The fourth byte of a triangle holds its edge flags. Clearing it in every triangle
             // leaves no polygon with a boundary edge.
             for (int k = 0; k < h.detailTriCount; ++k)
                 d[Parts(h).detailTris + k * 4 + 3] = 0;
         },
         "no edge on the polygon's boundary"},
        {"a detail mesh past the triangles",
         [](Bytes& d) {
             edit<dtPolyDetail>(d, Parts(::navigation_test::header(d)).detailMeshes,
                                [](dtPolyDetail& m) { m.triBase = 60000; });
         },
         "uses detail triangles past"},
        {"a BV leaf naming no polygon",
         [](Bytes& d) {
             const dtMeshHeader h = ::navigation_test::header(d);
             const Parts p(h);
             // Looks for the first leaf and changes only that one. In Detour's tree a node with i
             // of 0 or more is a leaf naming a polygon, and a negative i says how far to jump
             // ahead.
             for (int n = 0; n < h.bvNodeCount; ++n) {
                 bool leaf = false;
                 edit<dtBVNode>(d, p.bvNodes + n * sizeof(dtBVNode), [&](dtBVNode& b) {
                     // polyCount is one past the last polygon's index.
                     if (b.i >= 0 && !leaf) leaf = true, b.i = h.polyCount;
                 });
                 if (leaf) break;
             }
         },
         "bounding-volume node"},
        {"a BV escape past the end",
         [](Bytes& d) {
             // The furthest possible jump, set on the root. INT_MIN cannot be negated within an
             // int, so a check that simply flips the sign would overflow.
             edit<dtBVNode>(d, Parts(::navigation_test::header(d)).bvNodes,
                            [](dtBVNode& b) { b.i = INT_MIN; });
         },
         "bounding-volume node 0 points to"},
        {"a vertex not a number",
         [](Bytes& d) {
             // Four bytes on from the start is the second float of the first vertex. Infinity has
             // to be refused as well as NaN.
             edit<float>(d, Parts(::navigation_test::header(d)).verts + 4, [](float& f) { f = INFINITY; });
         },
         "vertex that is not a number"},
        {"a vertex far out",
         [](Bytes& d) {
             // This value is finite, so a test for NaN and infinity alone would let it through.
             // The fault text says "in reach" for that reason.
             edit<float>(d, Parts(::navigation_test::header(d)).verts, [](float& f) { f = 1e30f; });
         },
         "vertex that is not a number in reach"},
    };
    const engine::NavBake shipped = bake;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from the untouched bake, so edits do not pile up and each message
        // belongs to one change.
        bake = shipped;
        c.change(tile());
        const std::string message = refusal();
        // The expected name comes from the bake's own entry, not from the tile's header, so it
        // stays right in the cases that change the header's x.
        EXPECT_NE(message.find(tileName()), std::string::npos) << message;
        EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
}

TEST_F(BakeTamper, TilesMustBeThereOnceAndHoldSomething) {
    const engine::NavBake shipped = bake;
    // Adding a vector's own element is allowed even if the vector has to grow.
    bake.tiles.push_back(bake.tiles[target]);
    EXPECT_NE(refusal().find(tileName() + " is there twice"), std::string::npos);
    bake = shipped;
    // Only the data goes. The entry keeps its place in the grid, so the message can still name the
    // tile.
    tile().clear();
    EXPECT_NE(refusal().find(tileName() + " is empty"), std::string::npos);
}

TEST_F(BakeTamper, AFileCutAnywhereIsRefusedEvenWithItsTrailerRecomputed) {
    const std::string whole = testing_support::readFile(kShipped);
    // The trailer is 8 bytes, so taking 9 off the end loses just one byte of content, and taking
    // 12 loses four. The small cuts end near the start of the file.
    for (const std::size_t cut : {std::size_t{20}, std::size_t{100}, whole.size() / 3, whole.size() / 2,
                                  whole.size() - 9, whole.size() - 12}) {
        SCOPED_TRACE(cut);
        std::string bytes = whole.substr(0, cut);
        // Worked out over the shortened bytes, so the trailer matches and the refusal has to come
        // from the content running out.
        const std::uint64_t trailer = engine::navBakeTrailer(bytes);
        bytes.append(reinterpret_cast<const char*>(&trailer), sizeof trailer);
        testing_support::writeFile(file, bytes);
        EXPECT_THROW(engine::readNavBake(scratch.path(), file), engine::ContentError);
    }
}

// The bake is read as every content file is: regular, bounded, inside the folder.
TEST_F(BakeTamper, OnlyARegularFileInsideTheContentIsRead) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    // A second folder, so that a link can lead to a real, good bake that is outside the content.
    testing_support::ScratchFolder outside;
    // The FIFO has no writer, and an ordinary open for reading would wait for one, so a reader
    // that opens first and asks later hangs here. In the 40 MiB case the comma writes the one-byte
    // file before it is stretched past the limit.
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "is not a regular file"},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "leads outside"},
        {"a link out of the folder",
         [&] {
             fs::copy_file(kShipped, outside / "Outpost.navmesh");
             fs::create_symlink(outside / "Outpost.navmesh", file);
         },
         "leads outside"},
        {"a 40 MiB file", [&] { fs::resize_file((testing_support::writeFile(file, "x"), file), 40u << 20); },
         "is larger than 32 MiB"},
        {"a folder", [&] { fs::create_directory(file); }, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case makes the same file name, and making a link or a FIFO fails if the name is
        // taken, so both folders are emptied first.
        scratch.clear();
        outside.clear();
        c.make();
        try {
            engine::readNavBake(scratch.path(), file);
            ADD_FAILURE() << "read";
        } catch (const engine::ContentError& e) {
            // The reason must follow directly after the path, so a refusal for some other reason
            // does not pass.
            EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": " + c.reason, 0), 0u) << e.what();
        }
    }
}

} // namespace
} // namespace navigation_test
