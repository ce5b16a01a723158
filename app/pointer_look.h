#pragma once
// Which input the pointer's motion feeds, the same for every front end. The
// active scene says how it takes the pointer (host::PointerUse):
// - touch: the look axes "Mouse X"/"Mouse Y" follow only a drag whose press
//   began away from every widget, as a finger on a phone's screen does; plain
//   motion, and a drag that began on a button, a field or the stick, turn
//   nothing. A drag across the whole screen's width is kTouchUnitsPerWidth
//   units, so the orbit camera at its sensitivity of 120 degrees a unit turns
//   half a turn. Several fingers may be down at once: the one drag that looks
//   belongs to the finger that began it, and a finger that begins on the free
//   screen while another one looks turns nothing.
// - mouseLook: once a click into the window captures the pointer, its every
//   motion looks at kPixelsPerUnit pixels a unit, until Escape or a focus loss
//   lets it go; the front end hides the cursor and takes relative motion
//   while `captured()`.
// The pointer feeds no other axis: "CameraHorizontal"/"CameraVertical" are
// left to a camera stick.
#include "run_input.h"

#include "host/input.h"
#include "host/scene.h"

#include <optional>

namespace app {

class PointerLook {
public:
    static constexpr float kTouchUnitsPerWidth = 1.5f;
    static constexpr float kPixelsPerUnit = 10;

    // The active scene's rule, before each frame; a change drops the capture and any drag.
    void setUse(host::PointerUse use);
    host::PointerUse use() const { return use_; }
    // Whether presses go to the widgets (in mouse look they capture instead).
    bool touchesWidgets() const { return use_ == host::PointerUse::Touch; }

    // The left button or a finger goes down (the mouse is finger 0); `onWidget`
    // when the widgets took the press. True when the press only captured the
    // pointer and is not the game's.
    bool press(bool onWidget, int finger = 0);
    void release(int finger = 0);
    // Motion of a finger in screen pixels, x right, y down.
    void moved(float dx, float dy, int finger = 0);
    // Escape or a focus loss: the pointer is free again.
    void letGo();
    bool captured() const { return captured_; }

    // Writes the motion gathered since the last frame to the look axes, on a
    // screen `screenWidth` pixels wide, and starts gathering afresh.
    void beginFrame(host::Input& input, float screenWidth);
    void beginFrame(RunInput& input, float screenWidth);
    void clear(host::Input& input);
    void clear(RunInput& input);

private:
    host::PointerUse use_ = host::PointerUse::Touch;
    std::optional<int> looker_; // the finger whose drag looks
    bool captured_ = false;
    float dx_ = 0, dy_ = 0;
};

} // namespace app
