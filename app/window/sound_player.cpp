/*
 * Turns the world's list of plays into voices and mixes them on SDL's audio thread. update runs on
 * the caller's thread and appends to voices_, while callback and mix advance the voices and drop
 * finished ones, so voicesLock_ guards the list. The master volume crosses over as an atomic.
 */
#include "sound_player.h"

#include "host/assets.h"
#include "host/audio.h"

#include <algorithm>
#include <cmath>

namespace window {

namespace {

constexpr size_t kMaxVoices = 32;
constexpr float kTwoPi = 6.2831853f;

} // namespace

SoundPlayer::SoundPlayer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SoundPlayer::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return;
    // The device opens paused, so rate_ is settled before the first callback reads it.
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
}

// Closing the device ends the callbacks, which hold a pointer to this object, before its members
// go.
SoundPlayer::~SoundPlayer() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::update(host::World& world) {
    const host::Audio& audio = world.audio();
    master_ = audio.masterVolume();
    const auto& plays = audio.plays();
    // Without a device, plays are counted as heard. A list that shrank also lands here and resets
    // the count.
    if (device_ == 0 || heard_ >= plays.size()) {
        heard_ = plays.size();
        return;
    }
    std::lock_guard lock(voicesLock_);
    for (; heard_ < plays.size(); ++heard_) {
        const host::PlayRecord& p = plays[heard_];
        // A play that is silent or finds 32 voices busy is dropped, not delayed, since heard_
        // still moves on.
        if (voices_.size() >= kMaxVoices || p.volume <= 0) continue;
        const host::AudioClip* clip = world.assets().find<host::AudioClip>(p.clip);
        Voice v;
        v.tone = toneFor(p.clip, clip ? clip->length() : 0.2f);
        v.volume = std::clamp(p.volume, 0.0f, 1.0f);
        v.samples = static_cast<int>(v.tone.seconds * static_cast<float>(rate_));
        // The play's index varies the noise; the 1 keeps the first play off zero, where xorshift
        // would stick.
        v.noise = static_cast<std::uint32_t>(heard_) * 2654435761u + 1;
        voices_.push_back(v);
    }
}

void SoundPlayer::callback(void* self, Uint8* stream, int bytes) {
    static_cast<SoundPlayer*>(self)->mix(reinterpret_cast<float*>(stream),
                                         bytes / static_cast<int>(sizeof(float)));
}

void SoundPlayer::mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    const float master = master_;
    std::lock_guard lock(voicesLock_);
    for (Voice& v : voices_) {
        // Radians per sample: 440 Hz at 48000 gives about 0.058.
        const float step = kTwoPi * v.tone.frequency / static_cast<float>(rate_);
        for (int i = 0; i < frames && v.sample < v.samples; ++i, ++v.sample) {
            v.noise ^= v.noise << 13;
            v.noise ^= v.noise >> 17;
            v.noise ^= v.noise << 5;
            const float white = static_cast<float>(v.noise) / 2147483648.0f - 1.0f;
            const float tone = std::sin(step * static_cast<float>(v.sample));
            // A 5 ms attack, then a fall to nothing at the end.
            const float t = static_cast<float>(v.sample) / static_cast<float>(rate_);
            // Squared below, so the level is a quarter at the halfway point.
            const float left = 1.0f - static_cast<float>(v.sample) / static_cast<float>(v.samples);
            const float envelope = std::min(1.0f, t / 0.005f) * left * left;
            out[i] += 0.25f * v.volume * envelope * (tone * (1 - v.tone.noise) + white * v.tone.noise);
        }
    }
    // Finished voices go while the lock is still held, freeing room for update.
    std::erase_if(voices_, [](const Voice& v) { return v.sample >= v.samples; });
    for (int i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

} // namespace window
