/*
 * Sorts SDL finger events: the pointer finger is left to SDL's mouse events, while others go to
 * the run under small numbers held in fingers_ from down to up. down_ tracks each finger, fed or
 * not, so that overlayHeld(), called once a frame, can time the three-finger hold.
 */
#include "touch_feed.h"

namespace window {

bool TouchFeed::event(const SDL_Event& e, app::Run& run, int width, int height) {
    const SDL_FingerID id = e.tfinger.fingerId;
    // SDL gives finger positions as fractions of the window: 0.5 across 1280 pixels is 640.
    const float x = e.tfinger.x * static_cast<float>(width), y = e.tfinger.y * static_cast<float>(height);
    switch (e.type) {
    case SDL_FINGERDOWN: {
        down_.insert(id);
        if (!pointer_ || pointer_ == id) {
            pointer_ = id;
            return true;
        }
        // A finger id seen down again without its end keeps its number; the run lets the old touch go.
        const int finger = fingers_.contains(id) ? fingers_[id] : freeFinger();
        // A finger dropped here stays in down_ but not in fingers_, so its later motion is
        // swallowed.
        if (finger >= app::kFingers || (!run.look().touchesWidgets() && !fingers_.contains(id))) return true;
        fingers_[id] = finger;
        if (run.touch(x, y, true, true, finger) && run.pointer().pressed(finger)) run.controls().screenUsed();
        return true;
    }
    case SDL_FINGERMOTION:
        if (const auto it = fingers_.find(id); it != fingers_.end()) {
            run.touch(x, y, false, true, it->second);
            run.look().moved(e.tfinger.dx * static_cast<float>(width),
                             e.tfinger.dy * static_cast<float>(height), it->second);
        }
        return true;
    case SDL_FINGERUP:
        down_.erase(id);
        if (id == pointer_) pointer_.reset();
        if (const auto it = fingers_.find(id); it != fingers_.end()) {
            run.touch(x, y, false, false, it->second);
            fingers_.erase(it);
        }
        return true;
    default:
        return false;
    }
}

int TouchFeed::freeFinger() const {
    std::set<int> used;
    for (const auto& [id, finger] : fingers_)
        used.insert(finger);
    // 0 belongs to the mouse's finger; with 1 and 3 in use the result is 2.
    int finger = 1;
    while (used.contains(finger))
        ++finger;
    return finger;
}

bool TouchFeed::overlayHeld(double now) {
    if (down_.size() < 3) {
        threeSince_ = -1;
        toggled_ = false;
        return false;
    }
    // Three fingers first seen at 10.0 give true at 11.0, then false until a call finds fewer than
    // three.
    if (threeSince_ < 0) threeSince_ = now;
    if (toggled_ || now - threeSince_ < 1) return false;
    toggled_ = true;
    return true;
}

} // namespace window
