#pragma once
// The voices that sound now, mixed into one mono buffer: each play scaled by
// its source's volume, the sum by the master volume as it is when mixed, so
// a master volume of 0 silences at once. A clip's samples are made the first
// time it plays and kept for the next plays.
#include "sound_synth.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class SoundMixer {
public:
    static constexpr size_t kMaxVoices = 32;
    // Mixed voices are scaled by this, to leave room for several at once.
    static constexpr float kGain = 0.5f;

    explicit SoundMixer(int rate) : rate_(rate) {}
    int rate() const { return rate_; }

    // The clip's sound, made once per clip name.
    std::shared_ptr<const Sound> sound(std::string_view clipName, SoundKind kind, float clipLength);
    // Starts it at `volume` (held to 0..1); nothing at volume 0 or past kMaxVoices.
    void play(std::shared_ptr<const Sound> sound, float volume);
    // Overwrites `out` with the next `frames` samples; finished voices leave.
    void mix(float* out, int frames, float masterVolume);

    size_t voices() const { return voices_.size(); }
    size_t cachedSounds() const { return cache_.size(); }

private:
    struct Voice {
        std::shared_ptr<const Sound> sound;
        float volume = 1;
        long long sample = 0, samples = 0;
    };
    int rate_;
    std::map<std::string, std::shared_ptr<const Sound>, std::less<>> cache_;
    std::vector<Voice> voices_;
};

} // namespace app
