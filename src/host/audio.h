#pragma once
// Clips, sources and the master volume. Every play is recorded, so headless
// runs and tests can see what sounded.
#include "host/asset.h"
#include "host/component.h"
#include "host/log.h"
#include "host/reflect.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class AudioClip : public Asset {
public:
    static constexpr const char* kKind = "AudioClip";
    // The kinds of sound a clip may be declared as; without one, the player
    // picks a kind from the clip's name.
    static constexpr std::array<std::string_view, 12> kSoundKinds = {
        "shot",   "explosion", "missile",    "footsteps",  "engine", "transformation",
        "button", "siren",     "typewriter", "timer tick", "music",  "tone"};
    AudioClip(std::string name, float length, std::string soundKind = {})
        : Asset(std::move(name)), length_(length), soundKind_(std::move(soundKind)) {}
    float length() const { return length_; }
    // One of kSoundKinds, or empty when the content names none.
    const std::string& soundKind() const { return soundKind_; }

private:
    float length_;
    std::string soundKind_;
};

struct PlayRecord {
    int frame = 0;
    double time = 0;
    std::string object;
    std::string clip;
    float volume = 1;
    bool oneShot = false;
};

class Audio {
public:
    virtual ~Audio() = default;
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float v) { masterVolume_ = clamp01(v); }
    const std::vector<PlayRecord>& plays() const { return plays_; }
    // Also writes each play to the log as "sound OBJECT CLIP", for scripted runs.
    void setLogPlays(bool on) { logPlays_ = on; }
    virtual void record(PlayRecord play) {
        if (logPlays_) logInfo("sound " + quoted(play.object) + " " + quoted(play.clip));
        plays_.push_back(std::move(play));
    }

private:
    static std::string quoted(const std::string& name) {
        return name.find(' ') == std::string::npos ? name : '"' + name + '"';
    }

    bool logPlays_ = false;
    float masterVolume_ = 1;
    std::vector<PlayRecord> plays_;
};

class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float spatialBlend = 0; // 0 flat, 1 fully positional
    float minDistance = 1;
    float maxDistance = 500;

    void awake() override;
    void play();
    void playOneShot(const AudioClip* clip, float volumeScale = 1);
    void stop();
    bool isPlaying() const;

    static void reflect(TypeBuilder<AudioSource>& t);

private:
    double startedAt_ = -1;
    bool playing_ = false;
};

} // namespace host
