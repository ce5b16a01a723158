#include "touch_feed.h"

namespace window {

bool TouchFeed::event(const SDL_Event& e, app::Run& run, int width, int height) {
    const SDL_FingerID id = e.tfinger.fingerId;
    switch (e.type) {
    case SDL_FINGERDOWN:
        down_.insert(id);
        if (!pointer_) {
            // The mouse's press came first: a camera finger that was looking keeps on.
            pointer_ = id;
            if (looker_) run.look().press(false);
        } else if (!looker_ && run.pointer().pressed() && run.look().touchesWidgets()) {
            looker_ = id;
            run.look().press(false);
        }
        return true;
    case SDL_FINGERMOTION:
        if (id == looker_)
            run.look().moved(e.tfinger.dx * static_cast<float>(width),
                             e.tfinger.dy * static_cast<float>(height));
        return true;
    case SDL_FINGERUP:
        down_.erase(id);
        if (id == pointer_) {
            pointer_.reset();
            // The mouse's release ended every look drag; the camera finger's goes on.
            if (looker_) run.look().press(false);
        }
        if (id == looker_) {
            looker_.reset();
            // A first finger dragging the free screen keeps turning the camera.
            if (!pointer_ || run.pointer().pressed()) run.look().release();
        }
        return true;
    default:
        return false;
    }
}

bool TouchFeed::overlayHeld(double now) {
    if (down_.size() < 3) {
        threeSince_ = -1;
        toggled_ = false;
        return false;
    }
    if (threeSince_ < 0) threeSince_ = now;
    if (toggled_ || now - threeSince_ < 1) return false;
    toggled_ = true;
    return true;
}

} // namespace window
