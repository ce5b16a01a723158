#pragma once
// Sound on SDL audio: every play the world's audio records becomes a
// generated tone (tone.h) at the source's volume, mixed under the master
// volume as it is now, so a pause's volume 0 is silence at once. Without a
// sound device it stays silent.
#include "tone.h"

#include "host/world.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <vector>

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
    struct Voice {
        Tone tone;
        float volume = 1;
        int sample = 0, samples = 0;
        std::uint32_t noise = 1;
    };
    static void callback(void* self, Uint8* stream, int bytes);
    void mix(float* out, int frames);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    size_t heard_ = 0; // plays already started
    std::atomic<float> master_{1};
    std::mutex voicesLock_;
    std::vector<Voice> voices_;
};

} // namespace window
