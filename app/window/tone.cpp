/*
 * Hashes a clip's name to choose pitch and noise, and bounds its length.
 */
#include "tone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace window {

Tone toneFor(std::string_view clipName, float clipLength) {
    // FNV-1a: stable across machines and runs.
    std::uint32_t h = 2166136261u;
    for (char c : clipName)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    Tone t;
    // Remainder 0 gives 220 Hz, 12 gives 440 and 24 gives 880.
    t.frequency = 220.0f * std::pow(2.0f, static_cast<float>(h % 25) / 12.0f);
    t.noise = static_cast<float>((h >> 8) % 4) * 0.25f;
    // A length that is not finite becomes 0.05 s.
    t.seconds = std::clamp(std::isfinite(clipLength) ? clipLength : 0.0f, 0.05f, 0.6f);
    return t;
}

} // namespace window
