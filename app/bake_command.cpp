/*
 * Walks the scenes of a content folder and either rebuilds each navigation mesh or compares the
 * stored one with the scene. Arguments are parsed first, then the content is opened, and each
 * scene is turned into boxes that decide the path: with nothing walkable no bake should exist,
 * otherwise check mode hashes the boxes and normal mode bakes them. Check mode writes nothing and
 * counts the problems, which become the exit status.
 */
#include "bake_command.h"

#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/content/content_reader.h"
#include "engine/navigation/nav_bake.h"

#include <system_error>

namespace {

constexpr const char* kBakeUsage = "usage: triform bake [--content DIR] [--check]\n";

// What is wrong with the scene's bake, or empty when it is fresh.
std::string bakeProblem(const std::filesystem::path& root, const engine::SceneEntry& entry,
                        std::uint64_t hash) {
    const std::filesystem::path file = engine::navBakePath(entry.file);
    const std::string stale =
        file.string() + ": the baked navigation mesh of scene \"" + entry.name + "\" is ";
    // Presence is tested before reading, so a missing bake gets its own advice instead of a read
    // error.
    if (!engine::navBakePresent(file)) return stale + "missing; run `triform bake`";
    try {
        if (engine::readNavBake(root, file).hash != hash) return stale + "stale; run `triform bake`";
    } catch (const engine::ContentError& e) {
        // A bake that is there but cannot be read counts as a problem of this scene; catching it
        // here lets the loop go on to the next one.
        return e.what();
    }
    return {};
}

} // namespace

int runBakeCommand(const std::vector<std::string>& args, const std::filesystem::path& defaultContent,
                   std::ostream& out, std::ostream& err) {
    std::filesystem::path root = defaultContent;
    bool check = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--check") {
            check = true;
        } else if (args[i] == "--content" && i + 1 < args.size()) {
            // Takes the next word as the folder. With `--content` as the last word the condition
            // fails, and it ends as an unexpected argument with status 2.
            root = args[++i];
        } else if (args[i] == "--help") {
            out << kBakeUsage;
            return 0;
        } else {
            err << "triform bake: unexpected \"" << args[i] << "\"\n" << kBakeUsage;
            return 2;
        }
    }
    // The bakes are what this replaces or checks, so they may be bad here.
    const auto content = engine::Content::open(root, engine::NavBakes::Skip);
    int stale = 0;
    for (const engine::SceneEntry& entry : content->scenes()) {
        const auto scene = engine::parseScene(engine::readContentFile(root, entry.file), entry.file.string(),
                                              content->sceneContext());
        std::vector<engine::NavBox> boxes = engine::sceneNavBoxes(*scene);
        const std::filesystem::path file = engine::navBakePath(entry.file);
        std::error_code ec;
        const bool exists = engine::navBakePresent(file);
        if (!engine::hasWalkable(boxes)) {
            // Nothing to walk on: a bake left from an earlier version is wrong now.
            if (!exists) continue;
            if (check) {
                err << file.string() << ": scene \"" << entry.name
                    << "\" has nothing walkable; run `triform bake`\n";
                ++stale;
            } else {
                std::filesystem::remove(file, ec);
                out << "removed " << file.string() << '\n';
            }
            continue;
        }
        // Both modes use the same default settings, so the hash compared in check mode is taken
        // over the settings a bake would be made with.
        const host::NavMeshBuildSettings settings;
        if (check) {
            if (const std::string problem =
                    bakeProblem(root, entry, engine::navGeometryHash(boxes, settings));
                !problem.empty()) {
                err << problem << '\n';
                ++stale;
            }
            continue;
        }
        const engine::NavBake bake = engine::bakeNavMesh(std::move(boxes), settings);
        engine::writeNavBake(bake, file);
        out << "baked " << entry.name << ": " << bake.tiles.size() << " tiles -> " << file.string() << '\n';
    }
    return stale ? 1 : 0;
}
