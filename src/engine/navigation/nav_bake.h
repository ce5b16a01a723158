#pragma once
// A scene's navigation mesh baked ahead of time: the Detour tiles, the
// walkable geometry they came from and its hash. It lives next to the
// scene ("GamePlay.json" -> "GamePlay.navmesh"); `triform bake` writes it.
// It is content like any other: read as a checked content file, and each
// tile checked against its own header (nav_tile_check.h) before Detour,
// which trusts those counts, is given it. The content checks every scene's
// bake when it opens.
#include "engine/content/scene_record.h"
#include "engine/navigation/nav_mesh_builder.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct NavBake {
    std::uint64_t hash = 0;
    host::NavMeshBuildSettings settings;
    std::vector<NavBox> boxes; // surfaces, then obstacles, in scene order
    NavTileGrid grid;
    std::vector<NavTile> tiles;
};

std::filesystem::path navBakePath(const std::filesystem::path& sceneFile);

// The surfaces and obstacles the scene starts with (active objects, enabled
// components), surfaces first, each in scene order.
std::vector<NavBox> sceneNavBoxes(const SceneRecord& scene);
std::uint64_t navGeometryHash(const std::vector<NavBox>& boxes, const host::NavMeshBuildSettings& settings);
bool hasWalkable(const std::vector<NavBox>& boxes);

NavBake bakeNavMesh(std::vector<NavBox> boxes, const host::NavMeshBuildSettings& settings);
// Throws std::runtime_error naming the file when it cannot be written.
void writeNavBake(const NavBake& bake, const std::filesystem::path& file);
// The last 8 bytes of a bake: a check against accidents, not a seal.
std::uint64_t navBakeTrailer(std::string_view body);
// The bake in `data`; every tile is checked against its header before
// anything can hand it to Detour. Throws ContentError naming `file` and
// what is wrong when it is damaged or not ours.
NavBake parseNavBake(std::string_view data, const std::string& file);
// Reads `file` as a content file of `folder` (regular, bounded, inside it).
NavBake readNavBake(const std::filesystem::path& folder, const std::filesystem::path& file);
// True when something, even a broken link, is at `file`.
bool navBakePresent(const std::filesystem::path& file);

// The bake a scene loads with: null when it has nothing walkable or was
// never baked (the mesh is then built at load). A bake whose hash differs
// from the scene's walkable geometry is refused with a ContentError naming
// the scene.
std::shared_ptr<const NavBake> loadSceneNavBake(const SceneRecord& scene, const std::filesystem::path& folder,
                                                const std::filesystem::path& sceneFile);

} // namespace engine
