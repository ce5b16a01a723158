#pragma once
// Fingers on a touch screen. SDL turns the first finger into the left mouse
// button (its events come as the mouse's, `which` SDL_TOUCH_MOUSEID), so one
// finger presses the widgets and its drag off them turns the camera, as the
// mouse does. A second finger while the first holds a button or the stick
// turns the camera by its own drag; the first finger's motion then moves only
// what it holds. Three fingers held for a second toggle the developer overlay.
#include "run.h"

#include <SDL.h>

#include <optional>
#include <set>

namespace window {

class TouchFeed {
public:
    // True when the event was the fingers' only; `width` and `height` are the drawable's pixels.
    bool event(const SDL_Event& e, app::Run& run, int width, int height);
    // Whether a second finger turns the camera, so the mouse's own motion must not.
    bool looking() const { return looker_.has_value(); }
    // Once a frame, with the time in seconds: true once when three fingers have been down a second.
    bool overlayHeld(double now);

private:
    std::set<SDL_FingerID> down_;
    std::optional<SDL_FingerID> pointer_; // the finger SDL made the mouse
    std::optional<SDL_FingerID> looker_;
    double threeSince_ = -1;
    bool toggled_ = false;
};

} // namespace window
