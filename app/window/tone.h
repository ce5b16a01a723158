#pragma once
// The sound a clip stands for while the content carries no recordings: a
// short tone whose pitch, noise share and length follow from its name and
// length, the same on every run.
#include <string_view>

namespace window {

struct Tone {
    float frequency = 440; // Hz: 25 semitones up from 220 Hz, picked by the name
    float noise = 0;       // 0 pure tone .. 0.75 mostly noise, picked by the name
    float seconds = 0.2f;  // the clip's length, held to 0.05 .. 0.6 s
};

Tone toneFor(std::string_view clipName, float clipLength);

} // namespace window
