#pragma once
// The world's scenes: immediate and background loads, switching at the end
// of a frame, and the listeners told after each switch.
//
// Loads switch in the order they were asked for. A request replaces the
// pending one of its own kind, so a burst of requests builds one scene, the
// last one asked for; a replaced background load reports done with the load
// that replaced it. A background load in flight and an immediate load do not
// replace each other: both switch, in order.
#include "engine/content/scene_record.h"
#include "host/scene.h"

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace host {
class World;
}

namespace engine {

class Content;
struct SceneEntry;

class SceneSwitcher final : public host::Scenes {
public:
    explicit SceneSwitcher(const Content* content);
    ~SceneSwitcher() override;

    void load(std::string_view name) override;
    host::SceneLoad loadAsync(std::string_view name) override;
    const std::string& activeName() const override { return active_; }
    host::PointerUse activePointer() const override { return pointer_; }
    const std::string& activeHelp() const override { return help_; }
    // The active scene's line of controls for a front end to show.
    void addLoadedListener(host::Component& owner, std::function<void(const std::string&)> listener) override;

    // Replaces the scene at once (start-up and tests).
    void switchNow(host::World& world, const SceneRecord& scene);
    // Frame end: performs a requested or finished load.
    void endOfFrame(host::World& world);
    // Frames a background load takes at least (1: it switches at the end of
    // the frame after the request). Loads finish on that frame whatever the
    // machine's speed, so runs stay repeatable.
    void setBackgroundFrames(int frames) { backgroundFrames_ = frames < 1 ? 1 : frames; }
    // Loads asked for that never switched: no such scene, or it failed to read.
    int failedLoads() const { return failedLoads_; }
    // Whether a scene's own target frame rate is set when it loads.
    void setSceneFrameRates(bool apply) { sceneFrameRates_ = apply; }

private:
    using Parsing = std::future<std::unique_ptr<SceneRecord>>;
    struct Pending {
        std::string name;
        bool background = false;
        const SceneEntry* entry = nullptr; // an immediate load parses when it switches
        Parsing parsing;
        int framesLeft = 0;
        // This load's and those it replaced.
        std::vector<std::shared_ptr<host::SceneLoad::State>> states;
    };
    struct Listener {
        host::Handle owner;
        std::function<void(const std::string&)> call;
    };

    // Takes the pending load of the same kind out of the queue, handing its
    // states (and a parse of the same scene) to `next`.
    void replacePending(Pending& next);
    static void finish(Pending& p, bool failed);

    const Content* content_;
    std::string active_;
    host::PointerUse pointer_ = host::PointerUse::Touch;
    std::string help_;
    std::deque<Pending> pending_;
    // Parses of replaced background loads, kept until their threads end.
    std::vector<Parsing> abandoned_;
    std::vector<Listener> listeners_;
    // Scenes whose warnings the log has had (the start scene's, at open).
    std::set<std::string> warned_;
    int backgroundFrames_ = 1;
    int failedLoads_ = 0;
    bool sceneFrameRates_ = false;
};

} // namespace engine
