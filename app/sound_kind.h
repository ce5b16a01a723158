#pragma once
// What a clip sounds like while the content carries no recordings: its kind,
// declared on the clip ("kind" in assets.json) or else read from its name by
// the first matching rule of soundKindFor's table.
#include <optional>
#include <string_view>

namespace app {

enum class SoundKind {
    Shot,
    Explosion,
    Missile,
    Footsteps,
    Engine,
    Transformation,
    Button,
    Siren,
    Typewriter,
    TimerTick,
    Music,
    Tone, // the plain tone of a clip no rule knows
};

// The kind's name as content declares it ("timer tick", "footsteps"...).
std::string_view soundKindName(SoundKind kind);
std::optional<SoundKind> soundKindNamed(std::string_view name);

// The declared kind when it names one, else the name rules: starts with
// "step" or has "foot" → footsteps; "explo", "blast" → explosion; "missile",
// "rocket" → missile; "shot", "shoot", "gun", "fire" → shot; "engine",
// "motor" → engine; starts with "to " or has " to ", "transform" →
// transformation; "siren", "alarm" → siren; "typ" → typewriter; "tick" →
// timer tick; "music", "song" → music; "button", "click", "press" → button;
// anything else → tone. Case is ignored.
SoundKind soundKindFor(std::string_view clipName, std::string_view declaredKind = {});

} // namespace app
