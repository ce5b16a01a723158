/*
 * Gathers pointer motion between frames and turns it into look-axis values once a frame. `press`
 * and `release` decide whose motion counts, `moved` adds it up, and `beginFrame` scales it, writes
 * it and zeroes it, so a frame without motion writes 0.
 */
#include "pointer_look.h"

namespace app {

void PointerLook::setUse(host::PointerUse use) {
    if (use == use_) return;
    use_ = use;
    looker_.reset();
    captured_ = false;
    dx_ = dy_ = 0;
}

bool PointerLook::press(bool onWidget, int finger) {
    if (use_ == host::PointerUse::Touch) {
        if (looker_ && *looker_ != finger) return false;
        looker_ = onWidget ? std::nullopt : std::optional<int>(finger);
        return false;
    }
    if (captured_) return false;
    captured_ = true;
    return true;
}

void PointerLook::release(int finger) {
    if (looker_ == finger) looker_.reset();
}

void PointerLook::moved(float dx, float dy, int finger) {
    const bool looks = use_ == host::PointerUse::Touch ? looker_ == finger : captured_;
    if (!looks) return;
    dx_ += dx;
    // Screen y grows downwards while the look axis grows upwards.
    dy_ -= dy;
}

void PointerLook::letGo() {
    captured_ = false;
    looker_.reset();
    dx_ = dy_ = 0;
}

namespace {

// The look axes go straight to the game's input, or through a run's input so a recording holds them.
template <class Input>
void writeLook(Input& input, host::PointerUse use, float screenWidth, float& dx, float& dy) {
    float perPixel = 1 / PointerLook::kPixelsPerUnit;
    if (use == host::PointerUse::Touch)
        perPixel = screenWidth > 0 ? PointerLook::kTouchUnitsPerWidth / screenWidth : 0;
    input.setAxis("Mouse X", dx * perPixel);
    input.setAxis("Mouse Y", dy * perPixel);
    dx = dy = 0;
}

template <class Input> void clearLook(Input& input) {
    input.clearAxis("Mouse X");
    input.clearAxis("Mouse Y");
}

} // namespace

void PointerLook::beginFrame(host::Input& input, float screenWidth) {
    writeLook(input, use_, screenWidth, dx_, dy_);
}

void PointerLook::beginFrame(RunInput& input, float screenWidth) {
    writeLook(input, use_, screenWidth, dx_, dy_);
}

void PointerLook::clear(host::Input& input) {
    // Motion already gathered has to go too, or the next `beginFrame` would write it.
    letGo();
    clearLook(input);
}

void PointerLook::clear(RunInput& input) {
    letGo();
    clearLook(input);
}

} // namespace app
