/*
 * Keeps the name and time of the clip being played; a name must be listed in `clips`, and an
 * unknown one logs a warning and leaves the current playback as it was.
 */
#include "host/clip_animation.h"

#include "host/game_object.h"
#include "host/log.h"

#include <algorithm>

namespace host {

void ClipAnimation::reflect(TypeBuilder<ClipAnimation>& t) {
    t.field("clips", &ClipAnimation::clips)
        .field("clip", &ClipAnimation::clip)
        .field("playAutomatically", &ClipAnimation::playAutomatically);
}

void ClipAnimation::awake() {
    if (playAutomatically && !clip.empty()) play(clip);
}

bool ClipAnimation::play(std::string_view name) {
    if (std::find(clips.begin(), clips.end(), name) == clips.end()) {
        logWarning("clip animation on " + gameObject().name() + ": no clip \"" + std::string(name) + "\"");
        return false;
    }
    // Playing the clip that is already playing starts it again from zero.
    playing_ = name;
    time_ = 0;
    return true;
}

void ClipAnimation::stop() {
    playing_.clear();
    time_ = 0;
}

} // namespace host

TRIFORM_COMPONENT_NAMED(host::ClipAnimation, ClipAnimation)
