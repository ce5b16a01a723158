/*
 * Keeps one synthesized sound per clip name and a list of playing voices. play adds a voice, and
 * each mix call moves the voices on and drops those that have ended.
 */
#include "sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace app {

std::shared_ptr<const Sound> SoundMixer::sound(std::string_view clipName, SoundKind kind, float clipLength) {
    // The name alone is the key, so a later call with another kind or length gets the first sound.
    if (auto found = cache_.find(clipName); found != cache_.end()) return found->second;
    auto made = std::make_shared<const Sound>(synthesize(clipName, kind, clipLength, rate_));
    cache_.emplace(std::string(clipName), made);
    return made;
}

void SoundMixer::play(std::shared_ptr<const Sound> sound, float volume) {
    // Written as !(volume > 0) so that NaN is refused too.
    if (!sound || sound->samples.empty() || !(volume > 0) || voices_.size() >= kMaxVoices) return;
    // A loop lasts longer than its buffer: one second of samples with `seconds` at 10 is wrapped
    // ten times by the modulo in mix.
    const auto samples = sound->loops ? static_cast<long long>(sound->seconds * rate_)
                                      : static_cast<long long>(sound->samples.size());
    voices_.push_back({std::move(sound), std::min(volume, 1.0f), 0, samples});
}

void SoundMixer::mix(float* out, int frames, float masterVolume) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : voices_) {
        const std::vector<float>& s = v.sound->samples;
        const auto period = static_cast<long long>(s.size());
        for (int i = 0; i < frames && v.sample < v.samples; ++i, ++v.sample)
            out[i] += kGain * v.volume * s[static_cast<size_t>(v.sample % period)];
    }
    std::erase_if(voices_, [](const Voice& v) { return v.sample >= v.samples; });
    // Applied after the voices advance, so they run on while muted.
    const float master = std::isfinite(masterVolume) ? std::clamp(masterVolume, 0.0f, 1.0f) : 0.0f;
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

} // namespace app
