#pragma once
// Fingers on a touch screen. SDL turns the first finger into the left mouse
// button (its events come as the mouse's, `which` SDL_TOUCH_MOUSEID, before
// the finger's own), so that finger is the run's finger 0, as the mouse is.
// Every other finger is fed to the run as a finger of its own, numbered from
// 1 (the lowest number free when it goes down), so each presses, drags and
// releases its own widget (app::UiPointer) and one that begins on the free
// screen turns the camera by its own drag while no other finger does
// (app::PointerLook). Fingers other than the mouse's go to the widgets only
// in scenes that take touches. Three fingers held for a second toggle the
// developer overlay.
#include "run.h"

#include <SDL.h>

#include <map>
#include <optional>
#include <set>

namespace window {

class TouchFeed {
public:
    // True when the event was the fingers' only; `width` and `height` are the drawable's pixels.
    bool event(const SDL_Event& e, app::Run& run, int width, int height);
    // Once a frame, with the time in seconds: true once when three fingers have been down a second.
    bool overlayHeld(double now);

private:
    int freeFinger() const;

    std::set<SDL_FingerID> down_;
    std::optional<SDL_FingerID> pointer_; // the finger SDL made the mouse
    std::map<SDL_FingerID, int> fingers_; // the others the run is fed, by their number there
    double threeSince_ = -1;
    bool toggled_ = false;
};

} // namespace window
