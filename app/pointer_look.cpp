#include "pointer_look.h"

namespace app {

void PointerLook::setUse(host::PointerUse use) {
    if (use == use_) return;
    use_ = use;
    dragging_ = captured_ = false;
    dx_ = dy_ = 0;
}

bool PointerLook::press(bool onWidget) {
    if (use_ == host::PointerUse::Touch) {
        dragging_ = !onWidget;
        return false;
    }
    if (captured_) return false;
    captured_ = true;
    return true;
}

void PointerLook::release() { dragging_ = false; }

void PointerLook::moved(float dx, float dy) {
    const bool looks = use_ == host::PointerUse::Touch ? dragging_ : captured_;
    if (!looks) return;
    dx_ += dx;
    dy_ -= dy;
}

void PointerLook::letGo() {
    captured_ = dragging_ = false;
    dx_ = dy_ = 0;
}

void PointerLook::beginFrame(host::Input& input, float screenWidth) {
    float perPixel = 1 / kPixelsPerUnit;
    if (use_ == host::PointerUse::Touch) perPixel = screenWidth > 0 ? kTouchUnitsPerWidth / screenWidth : 0;
    input.setAxis("Mouse X", dx_ * perPixel);
    input.setAxis("Mouse Y", dy_ * perPixel);
    dx_ = dy_ = 0;
}

void PointerLook::clear(host::Input& input) {
    letGo();
    input.clearAxis("Mouse X");
    input.clearAxis("Mouse Y");
}

} // namespace app
