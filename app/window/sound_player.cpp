/*
 * Plays the world's recorded sounds through an SDL audio device. update() hands new plays to the
 * mixer on the frame's thread, while SDL calls callback() on its own thread to pull mixed samples;
 * voicesLock_ keeps starting a voice and mixing apart, and the atomic master_ is set without it.
 */
#include "sound_player.h"

#include "host/assets.h"
#include "host/audio.h"

namespace window {

SoundPlayer::SoundPlayer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = mixer_.rate();
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SoundPlayer::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return;
    // The device opens paused, so callback() cannot run while the mixer is replaced.
    mixer_ = app::SoundMixer(have.freq);
    SDL_PauseAudioDevice(device_, 0);
}

SoundPlayer::~SoundPlayer() {
    // Closing the device ends the callbacks before mixer_ and the lock are destroyed.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::update(host::World& world) {
    const host::Audio& audio = world.audio();
    master_ = audio.masterVolume();
    const auto& plays = audio.plays();
    // Without a device the backlog is skipped. Otherwise heard_ at 3 with 5 plays recorded goes
    // through plays 3 and 4.
    if (device_ == 0) heard_ = plays.size();
    for (; heard_ < plays.size(); ++heard_) {
        const host::PlayRecord& p = plays[heard_];
        if (!(p.volume > 0)) continue;
        const host::AudioClip* clip = world.assets().find<host::AudioClip>(p.clip);
        auto sound = mixer_.sound(p.clip, app::soundKindFor(p.clip, clip ? clip->soundKind() : ""),
                                  clip ? clip->length() : 0.0f);
        std::lock_guard lock(voicesLock_);
        mixer_.play(std::move(sound), p.volume);
    }
}

void SoundPlayer::callback(void* self, Uint8* stream, int bytes) {
    auto* player = static_cast<SoundPlayer*>(self);
    std::lock_guard lock(player->voicesLock_);
    player->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)),
                       player->master_);
}

} // namespace window
