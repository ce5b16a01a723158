#pragma once
// The samples of a clip, made in code from its kind and seeded from its name:
// the same clip gives the same samples on every run, with no clock and no
// shared random state. No audio library here, so the tests hear it headless
// and any front end can play it.
#include "sound_kind.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace app {

struct Sound {
    std::vector<float> samples; // mono, each in [-1, 1]
    // A loop repeats `samples` for as long as the play lasts; else the play
    // is the samples once.
    bool loops = false;
    double seconds = 0; // how long one play lasts
};

// FNV-1a of the name: the seed of everything random in its sound.
std::uint32_t soundSeed(std::string_view clipName);

// `clipLength` is held to the kind's own range (a shot never lasts a
// second); a length that is not a finite positive number takes the kind's
// usual one.
Sound synthesize(std::string_view clipName, SoundKind kind, float clipLength, int rate);

// The engine's one-second loop; `throttle` 0 (idle) .. 1 raises its pitch.
Sound engineSound(std::uint32_t seed, float throttle, float seconds, int rate);

} // namespace app
