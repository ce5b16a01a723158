/*
 * Turns a scene's surfaces and obstacles into a baked navigation mesh, stores it beside the scene
 * and loads it again. Baking collects world-space boxes from the scene records, hashes them with
 * the settings, then builds the tiles. Loading runs the other way: it checks the bytes, rebuilds
 * the NavBake, and accepts it for a scene when hash and boxes still match that scene's geometry.
 * The writer, the parser and the hash depend on a fixed order of fields, so a change to one
 * usually needs the others and kVersion changed too.
 */
#include "engine/navigation/nav_bake.h"

#include "engine/content/content_error.h"
#include "engine/content/content_reader.h"
#include "engine/navigation/nav_tile_check.h"
#include "host/navigation.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <stdexcept>

namespace engine {

namespace fs = std::filesystem;
using host::Vec3;

namespace {

constexpr char kMagic[16] = {'T', 'R', 'I', 'F', 'O', 'R', 'M', ' ', 'N', 'A', 'V', 'M', 'E', 'S', 'H', '\n'};
// Goes into both the file and the geometry hash, so raising it makes existing bakes count as out
// of date.
constexpr std::uint32_t kVersion = 1;
// Far more than any scene holds; a count beyond it means a damaged file.
constexpr std::uint32_t kMaxCount = 1u << 20;

// World placement of an object, composed while walking down the records. With a parent at x = 10
// and scale 2, a child at x = 1 lands at x = 12 if nothing is rotated. Scales multiply per axis,
// so no shear is carried.
struct Frame {
    Vec3 position;
    host::Quat rotation;
    Vec3 scale = Vec3::one();
    Vec3 point(Vec3 p) const { return position + rotation * host::scale(scale, p); }
    Frame child(const ObjectRecord& o) const {
        return {point(o.position), rotation * o.rotation, host::scale(scale, o.scale)};
    }
};

// A field that is absent from the record, or holds something other than a Vec3, yields the
// fallback.
Vec3 field(const ComponentRecord& c, const char* name, Vec3 fallback) {
    for (const FieldRecord& f : c.fields)
        if (f.field->name == name)
            if (const Vec3* v = std::get_if<Vec3>(&f.value.data)) return *v;
    return fallback;
}

// Walks depth first and appends one box per enabled component of exactly this type. An inactive
// object cuts off its whole subtree, as its children are inactive with it.
void collect(const ObjectRecord& o, const Frame& parent, const host::TypeInfo& kind, bool walkable,
             std::vector<NavBox>& out) {
    if (!o.active) return;
    const Frame frame = parent.child(o);
    for (const ComponentRecord& c : o.components) {
        if (c.type != &kind || !c.enabled) continue;
        const Vec3 center = field(c, "center", Vec3{}), half = field(c, "size", Vec3::one()) * 0.5f;
        NavBox box;
        box.walkable = walkable;
        // The bits of i choose the side on x, y and z: i = 5, binary 101, is the corner at +x, -y,
        // +z.
        for (int i = 0; i < 8; ++i)
            box.corners[i] = frame.point(
                center + Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z});
        out.push_back(box);
    }
    for (const ObjectRecord& child : o.children)
        collect(child, frame, kind, walkable, out);
}

// Mixes in one byte at a time, so the result depends on the order of the data. Both the geometry
// hash and the file trailer use it; changing a constant invalidates existing bakes.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            h ^= static_cast<const unsigned char*>(p)[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the bytes as they lie in memory, so it suits plain numbers but not structs with
    // padding, whose bytes may vary.
    template <class T> void add(const T& v) { bytes(&v, sizeof v); }
};

class Writer {
public:
    // Values go out in the machine's own byte order and without padding between them; Reader::take
    // expects the same.
    template <class T> void add(const T& v) {
        const char* p = reinterpret_cast<const char*>(&v);
        out_.append(p, sizeof v);
    }
    void bytes(const std::vector<unsigned char>& b) {
        out_.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    std::string& text() { return out_; }

private:
    std::string out_;
};

// Reads values in sequence and throws a ContentError rather than run past the end. It holds a
// view, so the data must outlive it.
class Reader {
public:
    Reader(std::string_view data, std::string file) : data_(data), file_(std::move(file)) {}
    template <class T> T take() {
        T v;
        need(sizeof v);
        // Copied rather than cast, because values in the file need not be aligned: a single byte
        // precedes the corners of a box.
        std::memcpy(&v, data_.data() + at_, sizeof v);
        at_ += sizeof v;
        return v;
    }
    std::vector<unsigned char> bytes(size_t n) {
        // Checked before the allocation, so a nonsense length fails without asking for the memory.
        need(n);
        std::vector<unsigned char> b(data_.begin() + at_, data_.begin() + at_ + n);
        at_ += n;
        return b;
    }
    std::uint32_t count() {
        const auto n = take<std::uint32_t>();
        // Keeps a damaged count from causing a huge resize in the caller.
        if (n > kMaxCount) damaged();
        return n;
    }
    bool done() const { return at_ == data_.size(); }
    [[noreturn]] void damaged() const {
        throw ContentError(
            file_, 0, 0, "is not a navigation mesh baked by this version, or is damaged; run `triform bake`");
    }
    [[noreturn]] void badTile(const NavTile& t, const std::string& fault) const {
        throw ContentError(file_, 0, 0,
                           "tile (" + std::to_string(t.x) + ", " + std::to_string(t.z) + ") " + fault +
                               "; the navigation mesh is damaged, run `triform bake`");
    }

private:
    void need(size_t n) const {
        // at_ stays within the size, so the subtraction cannot wrap, whereas at_ + n could for a
        // very large n.
        if (data_.size() - at_ < n) damaged();
    }
    std::string_view data_;
    std::string file_;
    size_t at_ = 0;
};

// Shared by the hash and the file so that both take the settings in one order. parseNavBake lists
// the same six fields and must follow it.
void addSettings(auto& sink, const host::NavMeshBuildSettings& s) {
    for (float f : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight})
        sink.add(f);
}

} // namespace

// The bake lies next to its scene under the same stem: `a/level.json` gives `a/level.navmesh`.
fs::path navBakePath(const fs::path& sceneFile) {
    fs::path p = sceneFile;
    return p.replace_extension(".navmesh");
}

// Surfaces come first, then obstacles, each in record order. That order is part of the result: the
// hash and the box-by-box comparison in loadSceneNavBake both depend on it.
std::vector<NavBox> sceneNavBoxes(const SceneRecord& scene) {
    std::vector<NavBox> boxes;
    for (const ObjectRecord& root : scene.roots)
        collect(root, Frame{}, host::typeInfo<host::NavMeshSurface>(), true, boxes);
    for (const ObjectRecord& root : scene.roots)
        collect(root, Frame{}, host::typeInfo<host::NavMeshObstacle>(), false, boxes);
    return boxes;
}

std::uint64_t navGeometryHash(const std::vector<NavBox>& boxes, const host::NavMeshBuildSettings& settings) {
    Hasher h;
    // Version and tile size are hashed as well, so a bake made under other constants no longer
    // matches, even for unchanged geometry.
    h.add(kVersion);
    h.add(NavTileGrid::kTileCells);
    addSettings(h, settings);
    for (const NavBox& b : boxes) {
        h.add(static_cast<unsigned char>(b.walkable));
        for (const Vec3& c : b.corners)
            for (float f : {c.x, c.y, c.z})
                h.add(f == 0 ? 0.0f : f); // -0 and +0 are the same place
    }
    return h.h;
}

bool hasWalkable(const std::vector<NavBox>& boxes) {
    for (const NavBox& b : boxes)
        if (b.walkable) return true;
    return false;
}

// The hash, the grid and the tiles all read the boxes, so these are moved into the bake last. The
// tiles need the finished grid.
NavBake bakeNavMesh(std::vector<NavBox> boxes, const host::NavMeshBuildSettings& settings) {
    NavBake bake;
    bake.hash = navGeometryHash(boxes, settings);
    bake.settings = settings;
    bake.grid = NavTileGrid::covering(boxes, settings);
    bake.tiles = buildNavTiles(boxes, settings, bake.grid);
    bake.boxes = std::move(boxes);
    return bake;
}

void writeNavBake(const NavBake& bake, const fs::path& file) {
    Writer w;
    w.text().append(kMagic, sizeof kMagic);
    w.add(kVersion);
    w.add(bake.hash);
    addSettings(w, bake.settings);
    w.add(static_cast<std::uint32_t>(bake.boxes.size()));
    for (const NavBox& b : bake.boxes) {
        w.add(static_cast<unsigned char>(b.walkable));
        for (const Vec3& c : b.corners)
            for (float f : {c.x, c.y, c.z})
                w.add(f);
    }
    for (float f : {bake.grid.originX, bake.grid.originZ, bake.grid.cellSize})
        w.add(f);
    w.add(static_cast<std::int32_t>(bake.grid.tilesX));
    w.add(static_cast<std::int32_t>(bake.grid.tilesZ));
    w.add(static_cast<std::uint32_t>(bake.tiles.size()));
    for (const NavTile& t : bake.tiles) {
        w.add(static_cast<std::int32_t>(t.x));
        w.add(static_cast<std::int32_t>(t.z));
        w.add(static_cast<std::uint32_t>(t.data.size()));
        w.bytes(t.data);
    }
    // The trailer is computed before it is appended, so it covers everything from the magic up to
    // this point.
    w.add(navBakeTrailer(w.text()));

    // Written aside and renamed, so a failed write never leaves half a bake.
    const fs::path temp = fs::path(file).concat(".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(w.text().data(), static_cast<std::streamsize>(w.text().size()));
        // Catches a failed open or write as well as a failed flush, since the stream keeps its
        // error state. The enclosing block closes the file before the rename.
        if (!out.flush()) throw std::runtime_error(temp.string() + ": cannot be written");
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        // The earlier bake, if there was one, stays in place; just the temporary file goes.
        fs::remove(temp, ec);
        throw std::runtime_error(file.string() + ": cannot be written");
    }
}

std::uint64_t navBakeTrailer(std::string_view body) {
    Hasher check;
    check.bytes(body.data(), body.size());
    return check.h;
}

// Rebuilds a bake from bytes, or throws a ContentError that names `file`. Checks go from the
// outside in: magic and trailer, then version, field ranges, and last the content of the tiles.
NavBake parseNavBake(std::string_view data, const std::string& file) {
    Reader whole(data, file);
    // The length test comes first: at least 16 + 8 bytes must be there, or the subtractions below
    // would wrap.
    if (data.size() < sizeof kMagic + sizeof(std::uint64_t) ||
        std::memcmp(data.data(), kMagic, sizeof kMagic) != 0)
        whole.damaged();
    std::uint64_t stored;
    std::memcpy(&stored, data.data() + data.size() - sizeof stored, sizeof stored);
    if (stored != navBakeTrailer(data.substr(0, data.size() - sizeof stored))) whole.damaged();

    // The body without magic and trailer: of a 100-byte file, 76 bytes remain.
    Reader r(data.substr(sizeof kMagic, data.size() - sizeof kMagic - sizeof stored), file);
    if (r.take<std::uint32_t>() != kVersion) r.damaged();
    NavBake bake;
    bake.hash = r.take<std::uint64_t>();
    for (float* f : {&bake.settings.agentRadius, &bake.settings.agentHeight, &bake.settings.maxClimb,
                     &bake.settings.maxSlope, &bake.settings.cellSize, &bake.settings.cellHeight})
        *f = r.take<float>();
    bake.boxes.resize(r.count());
    for (NavBox& b : bake.boxes) {
        b.walkable = r.take<unsigned char>() != 0;
        // Infinite or NaN corners are refused, as the mesh may later be rebuilt from these boxes.
        for (Vec3& c : b.corners)
            for (float* f : {&c.x, &c.y, &c.z})
                if (!std::isfinite(*f = r.take<float>())) r.damaged();
    }
    bake.grid.originX = r.take<float>();
    bake.grid.originZ = r.take<float>();
    bake.grid.cellSize = r.take<float>();
    bake.grid.tilesX = r.take<std::int32_t>();
    bake.grid.tilesZ = r.take<std::int32_t>();
    // The product is taken in 64 bits: 70000 x 70000 tiles would overflow an int and could slip
    // under the limit.
    if (!std::isfinite(bake.grid.originX) || !std::isfinite(bake.grid.originZ) ||
        !std::isfinite(bake.grid.cellSize) || !(bake.grid.cellSize > 0) || bake.grid.tilesX <= 0 ||
        bake.grid.tilesZ <= 0 || static_cast<std::int64_t>(bake.grid.tilesX) * bake.grid.tilesZ > kMaxCount)
        r.damaged();
    bake.tiles.resize(r.count());
    for (NavTile& t : bake.tiles) {
        t.x = r.take<std::int32_t>();
        t.z = r.take<std::int32_t>();
        if (t.x < 0 || t.z < 0 || t.x >= bake.grid.tilesX || t.z >= bake.grid.tilesZ) r.damaged();
        t.data = r.bytes(r.take<std::uint32_t>());
    }
    // Bytes left over mean that the counts and the content disagree.
    if (!r.done()) r.damaged();
    // The trailer is no seal (anyone can recompute it), so each tile is
    // checked as Detour will read it.
    const NavTileLimits limits = navTileLimits(bake.grid);
    std::set<std::pair<int, int>> seen;
    for (const NavTile& t : bake.tiles) {
        if (t.data.empty()) r.badTile(t, "is empty");
        if (const auto fault = navTileFault(t.data, limits)) r.badTile(t, *fault);
        int header[4];
        std::memcpy(header, t.data.data(), sizeof header); // magic, version, x, y
        // Detour places a tile by the coordinates in its own header, so they must agree with the
        // ones stored beside it. Detour's y is z here.
        if (header[2] != t.x || header[3] != t.z)
            r.badTile(t, "holds the data of tile (" + std::to_string(header[2]) + ", " +
                             std::to_string(header[3]) + ")");
        // insert reports false for a position already seen, so two tiles at (3, 4) are refused.
        if (!seen.insert({t.x, t.z}).second) r.badTile(t, "is there twice");
    }
    return bake;
}

NavBake readNavBake(const fs::path& folder, const fs::path& file) {
    return parseNavBake(readContentFile(folder, file), file.string());
}

// The link itself is examined, not its target, so a dangling link counts as present. So does a
// path whose status cannot be read. Loading then reports the problem instead of going on as if
// there were no bake.
bool navBakePresent(const fs::path& file) {
    std::error_code ec;
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found;
}

// Returns null when the scene has no bake file or nothing walkable; in the second case the file is
// not even read. A bake that is damaged or no longer fits the scene throws.
std::shared_ptr<const NavBake> loadSceneNavBake(const SceneRecord& scene, const fs::path& folder,
                                                const fs::path& sceneFile) {
    const fs::path file = navBakePath(sceneFile);
    if (!navBakePresent(file)) return nullptr;
    const std::vector<NavBox> boxes = sceneNavBoxes(scene);
    if (!hasWalkable(boxes)) return nullptr;
    auto bake = std::make_shared<NavBake>(readNavBake(folder, file));
    // The boxes too: the mesh is rebuilt from them when the geometry moves,
    // and the hash alone is easily matched.
    const auto same = [&] {
        if (bake->boxes.size() != boxes.size()) return false;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (!sameBox(bake->boxes[i], boxes[i])) return false;
        return true;
    };
    // Compared under the default build settings, so a bake made with other settings is refused
    // even if its boxes match.
    if (bake->hash != navGeometryHash(boxes, host::NavMeshBuildSettings{}) || !same())
        throw ContentError(file.string(), 0, 0,
                           "the baked navigation mesh of scene \"" + scene.name +
                               "\" no longer matches its walkable geometry; run `triform bake`");
    return bake;
}

} // namespace engine
