#pragma once
// The world's scenes: immediate and background loads, switching at the end
// of a frame, and the listeners told after each switch.
#include "engine/scene_record.h"
#include "host/scene.h"

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace host {
class World;
}

namespace engine {

class Content;

class SceneSwitcher final : public host::Scenes {
public:
    explicit SceneSwitcher(const Content* content) : content_(content) {}
    ~SceneSwitcher() override;

    void load(std::string_view name) override;
    host::SceneLoad loadAsync(std::string_view name) override;
    const std::string& activeName() const override { return active_; }
    void addLoadedListener(host::Component& owner, std::function<void(const std::string&)> listener) override;

    // Replaces the scene at once (start-up and tests).
    void switchNow(host::World& world, const SceneRecord& scene);
    // Frame end: performs a requested or finished load.
    void endOfFrame(host::World& world);
    // Frames a background load takes at least (1: it switches at the end of
    // the frame after the request). Loads finish on that frame whatever the
    // machine's speed, so runs stay repeatable.
    void setBackgroundFrames(int frames) { backgroundFrames_ = frames < 1 ? 1 : frames; }

private:
    struct Pending {
        std::string name;
        std::shared_ptr<host::SceneLoad::State> state;
        std::future<std::unique_ptr<SceneRecord>> parsing;
        std::unique_ptr<SceneRecord> ready;
        int framesLeft = 0;
    };
    struct Listener {
        host::Handle owner;
        std::function<void(const std::string&)> call;
    };

    const Content* content_;
    std::string active_;
    std::deque<Pending> pending_;
    std::vector<Listener> listeners_;
    int backgroundFrames_ = 1;
};

} // namespace engine
