#pragma once
// The developer overlay (Dear ImGui): the object tree with active flags, the
// selected object's components and designer fields (editable), frame time,
// physics and navigation figures, and the log. Shown while `visible`. It
// walks and edits the run's objects through their host/ interfaces and the
// registry, and reads the log through the run: nothing of the engine.
#include "host/handle.h"

#include <SDL.h>

#include "host/math.h"

#include <cstddef>
#include <string>
#include <vector>

namespace app {
class Run;
}
namespace host {
class GameObject;
}

namespace window {

// A debug-draw text where its point lands on screen (pixels from the top-left).
struct DebugLabel {
    host::Vec2 at;
    std::string text;
    host::Color color;
};

class Overlay {
public:
    Overlay(SDL_Window* window, void* glContext);
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // True when the overlay took the event (the game should not see it).
    bool event(const SDL_Event& event);
    // After the UI pass, with the GL context current; `labels` over everything.
    void draw(app::Run& run, const std::vector<DebugLabel>& labels);

    bool visible = false;

private:
    void tree(host::GameObject& object);
    void inspector();
    void figures(app::Run& run);
    void log(app::Run& run);

    host::Ref<host::GameObject> selected_;
    bool followLog_ = true;
    std::size_t hiddenBefore_ = 0; // the run's log entries before this one are hidden
};

} // namespace window
