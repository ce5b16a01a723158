#pragma once
// Scenes: immediate and background loading, and listeners told after every load.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace host {

class Component;

// How a scene takes the pointer: as a finger on a phone's screen (presses for
// the widgets, drags away from them to look), or held by the window for
// mouse look.
enum class PointerUse { Touch, MouseLook };

// A background load; `done()` turns true once the scene has switched.
class SceneLoad {
public:
    struct State {
        bool done = false;
        bool failed = false;
    };
    SceneLoad() = default;
    explicit SceneLoad(std::shared_ptr<State> s) : state_(std::move(s)) {}
    bool done() const { return !state_ || state_->done; }

private:
    std::shared_ptr<State> state_;
};

class Scenes {
public:
    virtual ~Scenes() = default;
    // Switches at the end of this frame.
    virtual void load(std::string_view name) = 0;
    // Parses off the main thread; polled once per frame.
    virtual SceneLoad loadAsync(std::string_view name) = 0;
    virtual const std::string& activeName() const = 0;
    virtual PointerUse activePointer() const = 0;
    // The active scene's line of controls, empty when it has none.
    virtual const std::string& activeHelp() const = 0;
    // The listener lives as long as its owner component.
    virtual void addLoadedListener(Component& owner,
                                   std::function<void(const std::string& scene)> listener) = 0;
};

} // namespace host
