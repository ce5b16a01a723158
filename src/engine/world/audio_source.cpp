/*
 * Reports sounds to the world's audio record and works out from the clock whether the main clip is
 * still playing. play() stores a start time and a flag, which isPlaying() reads together with the
 * current clip, loop and pitch; nothing clears the flag when a clip runs out.
 */
#include "host/audio.h"
#include "host/world.h"

namespace host {

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .op("play", &AudioSource::play)
        .op("stop", &AudioSource::stop);
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::play() {
    if (!clip) return;
    World& w = world();
    startedAt_ = w.time().realTime();
    playing_ = true;
    w.audio().record(
        {w.time().frameCount(), w.time().time(), gameObject().name(), clip->name(), volume, false});
}

// Leaves playing_ and startedAt_ alone, so a one-shot neither restarts the main clip nor shows in
// isPlaying().
void AudioSource::playOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    World& w = world();
    w.audio().record({w.time().frameCount(), w.time().time(), gameObject().name(), oneShot->name(),
                      volume * volumeScale, true});
}

void AudioSource::stop() { playing_ = false; }

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    // At pitch -2, 1 real second counts as 2, so a 3-second clip ends after 1.5. Pitch 0 holds
    // elapsed at 0.
    const double elapsed = (gameObject().world().time().realTime() - startedAt_) * std::abs(pitch);
    return elapsed < clip->length();
}

} // namespace host

TRIFORM_COMPONENT_NAMED(host::AudioSource, AudioSource)
