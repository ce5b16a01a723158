#pragma once
// The game's content folder: scenes, assets, input configuration, settings
// of the application. Everything is checked when the content opens.
#include "engine/content/scene_parser.h"
#include "host/assets.h"
#include "host/input.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SceneEntry {
    std::string name;
    std::vector<std::string> aliases;
    std::filesystem::path file;
};

struct ApplicationSettings {
    std::string identifier;
    std::string rateUsIdentifier;
};

// Whether opening the content also reads and checks each scene's navigation
// bake; `triform bake` skips them, as it is there to replace them.
enum class NavBakes { Check, Skip };

class Content {
public:
    // Reads and checks every file; throws ContentError for the first fault.
    static std::unique_ptr<Content> open(const std::filesystem::path& root, NavBakes bakes = NavBakes::Check);
    // The content folder next to the executable or in the source tree.
    static std::filesystem::path locate(const std::filesystem::path& executable);

    const std::filesystem::path& root() const { return root_; }
    const std::shared_ptr<host::Assets>& assets() const { return assets_; }
    const host::InputConfig& input() const { return input_; }
    const ApplicationSettings& application() const { return application_; }
    const std::string& bootstrapScene() const { return bootstrap_; }
    const SceneContext& sceneContext() const { return context_; }
    // What loads but looks wrong (unseen_colliders.h), each also written to
    // the log as a warning when the content opens.
    const std::vector<std::string>& warnings() const { return warnings_; }
    const std::vector<SceneEntry>& scenes() const { return scenes_; }

    // By name or alias, exactly.
    const SceneEntry* findScene(std::string_view name) const;
    // Reads and parses a scene file; safe off the main thread.
    std::unique_ptr<SceneRecord> parse(const SceneEntry& entry) const;

private:
    std::filesystem::path root_;
    std::shared_ptr<host::Assets> assets_ = std::make_shared<host::Assets>();
    host::InputConfig input_;
    ApplicationSettings application_;
    std::string bootstrap_;
    SceneContext context_;
    std::vector<SceneEntry> scenes_;
    std::vector<std::string> warnings_;
};

} // namespace engine
