#pragma once
// The game's content folder: scenes, assets, input configuration, settings
// of the application.
//
// Opening reads and checks the manifest, the input and the assets, and every
// scene file's names (scene_names.h), and parses and checks the start scene
// with its bake, so a start that will fail fails before anything runs. Other
// scenes are parsed and checked when they are loaded: a broken one fails its
// load naming file and line. `checkAll` (`triform check`) checks every scene.
#include "engine/content/scene_parser.h"
#include "host/assets.h"
#include "host/input.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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
    // Throws ContentError for the first fault. `start` is the scene the run
    // begins with (the bootstrap scene when absent).
    static std::unique_ptr<Content> open(const std::filesystem::path& root, NavBakes bakes = NavBakes::Check,
                                         const std::optional<std::string>& start = {});
    // The content folder next to the executable or in the source tree.
    static std::filesystem::path locate(const std::filesystem::path& executable);

    const std::filesystem::path& root() const { return root_; }
    const std::shared_ptr<host::Assets>& assets() const { return assets_; }
    const host::InputConfig& input() const { return input_; }
    const ApplicationSettings& application() const { return application_; }
    const std::string& bootstrapScene() const { return bootstrap_; }
    const SceneContext& sceneContext() const { return context_; }
    // What the start scene holds that loads but looks wrong (unseen_colliders.h),
    // each also written to the log as a warning when the content opens. Other
    // scenes' warnings come with their records and are logged when they load.
    const std::vector<std::string>& warnings() const { return warnings_; }
    // The scene checked when the content opened.
    const SceneEntry& startScene() const { return *start_; }
    const std::vector<SceneEntry>& scenes() const { return scenes_; }

    // By name or alias, exactly.
    const SceneEntry* findScene(std::string_view name) const;
    // Reads and parses a scene file with its bake and warnings; safe off the main thread.
    std::unique_ptr<SceneRecord> parse(const SceneEntry& entry) const;
    // The start scene's record made at open, the first time it is asked for;
    // else a new parse. Main thread only.
    std::unique_ptr<SceneRecord> take(const SceneEntry& entry);
    // Parses and checks every scene and its bake, as a run would load it;
    // throws ContentError for the first fault, else returns every warning.
    std::vector<std::string> checkAll() const;

private:
    std::filesystem::path root_;
    std::shared_ptr<host::Assets> assets_ = std::make_shared<host::Assets>();
    host::InputConfig input_;
    ApplicationSettings application_;
    std::string bootstrap_;
    SceneContext context_;
    std::vector<SceneEntry> scenes_;
    std::vector<std::string> warnings_;
    NavBakes bakes_ = NavBakes::Check;
    const SceneEntry* start_ = nullptr;
    std::unique_ptr<SceneRecord> startRecord_;
};

} // namespace engine
