#pragma once
// SDL events into the run's input (recorded when the run is), the layer scripts feed: keys, the three
// mouse buttons, the pointer's position and the wheel as "Mouse ScrollWheel". The pointer's motion is
// app::PointerLook's. A focus loss releases everything held. On the widgets the mouse is one finger,
// finger 0 (app::Run::touch); TouchFeed feeds the others.
#include "run_input.h"

#include "host/input.h"

#include <SDL.h>

#include <optional>
#include <set>

namespace window {

std::optional<host::Key> keyFromScancode(SDL_Scancode code);

class InputFeed {
public:
    // Events for the game; window events are read by the caller.
    void event(const SDL_Event& e, app::RunInput& input, int windowHeight);
    // Before each frame: the scroll gathered since the last one.
    void beginFrame(app::RunInput& input);
    void releaseAll(app::RunInput& input);

private:
    std::set<host::Key> keys_;
    std::set<int> buttons_;
    float scroll_ = 0;
};

} // namespace window
