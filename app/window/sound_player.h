#pragma once
// Sound on SDL audio: every play the world's audio records sounds as its
// clip's synthesized kind (sound_kind.h, sound_synth.h), mixed by a
// SoundMixer under the master volume as it is now, so a pause's volume 0 is
// silence at once. Without a sound device it stays silent.
#include "sound_mixer.h"

#include "host/world.h"

#include <SDL.h>

#include <atomic>
#include <mutex>

namespace window {

class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    bool audible() const { return device_ != 0; }
    // Starts what was played since the last call; after each frame.
    void update(host::World& world);

private:
    static void callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    size_t heard_ = 0; // plays already started
    std::atomic<float> master_{1};
    // The device's thread mixes; the frame's thread makes sounds and starts them.
    std::mutex voicesLock_;
    app::SoundMixer mixer_{48000};
};

} // namespace window
