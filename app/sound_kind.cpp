/*
 * Picks a sound kind for a clip and converts between kinds and their names. A declared kind wins;
 * otherwise the lowercased clip name goes through a chain of substring tests whose order settles
 * names that fit several.
 */
#include "sound_kind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <string>

namespace app {

namespace {

struct Named {
    SoundKind kind;
    std::string_view name;
};

// Indexed by enum value in soundKindName, so the entries must stay in the order of SoundKind, one
// for each kind.
constexpr std::array<Named, 12> kNames = {{
    {SoundKind::Shot, "shot"},
    {SoundKind::Explosion, "explosion"},
    {SoundKind::Missile, "missile"},
    {SoundKind::Footsteps, "footsteps"},
    {SoundKind::Engine, "engine"},
    {SoundKind::Transformation, "transformation"},
    {SoundKind::Button, "button"},
    {SoundKind::Siren, "siren"},
    {SoundKind::Typewriter, "typewriter"},
    {SoundKind::TimerTick, "timer tick"},
    {SoundKind::Music, "music"},
    {SoundKind::Tone, "tone"},
}};

bool hasAny(std::string_view s, std::initializer_list<std::string_view> parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](std::string_view p) { return s.find(p) != std::string_view::npos; });
}

} // namespace

std::string_view soundKindName(SoundKind kind) { return kNames[static_cast<size_t>(kind)].name; }

std::optional<SoundKind> soundKindNamed(std::string_view name) {
    for (const Named& n : kNames)
        if (n.name == name) return n.kind;
    return std::nullopt;
}

SoundKind soundKindFor(std::string_view clipName, std::string_view declaredKind) {
    // An empty or unknown declaration matches no name and falls through to the rules; the match is
    // case-sensitive.
    if (auto declared = soundKindNamed(declaredKind)) return *declared;
    std::string name(clipName);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string_view n = name;
    // "step" counts only at the start, so "last step" ends as Tone.
    if (n.starts_with("step") || hasAny(n, {"foot"})) return SoundKind::Footsteps;
    if (hasAny(n, {"explo", "blast"})) return SoundKind::Explosion;
    if (hasAny(n, {"missile", "rocket"})) return SoundKind::Missile;
    // "fire engine" stops here as Shot and never reaches the engine rule.
    if (hasAny(n, {"shot", "shoot", "gun", "fire"})) return SoundKind::Shot;
    if (hasAny(n, {"engine", "motor"})) return SoundKind::Engine;
    // The spaces matter: "to robot" and "car to robot" match, "tone" does not.
    if (n.starts_with("to ") || hasAny(n, {" to ", "transform"})) return SoundKind::Transformation;
    if (hasAny(n, {"siren", "alarm"})) return SoundKind::Siren;
    if (hasAny(n, {"typ"})) return SoundKind::Typewriter;
    if (hasAny(n, {"tick"})) return SoundKind::TimerTick;
    if (hasAny(n, {"music", "song"})) return SoundKind::Music;
    if (hasAny(n, {"button", "click", "press"})) return SoundKind::Button;
    return SoundKind::Tone;
}

} // namespace app
