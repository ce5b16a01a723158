#pragma once
// How each kind of agent avoids the others in the crowd, read from the
// content's navigation.json. An agent names its kind; no name means the
// first kind listed.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct NavAgentKind {
    std::string name;
    // Detour's adaptive velocity sampling: more is smoother and dearer.
    int divisions = 5, rings = 2, depth = 2;
    float queryRangeRadii = 6; // how far it looks for neighbours and walls, in its radii
    float separationWeight = 2;
};

struct NavAgentKinds {
    // Detour keeps this many avoidance settings.
    static constexpr int kMaxKinds = 8;
    std::vector<NavAgentKind> kinds;

    // Index of the kind named, the first for an empty name, -1 when unknown.
    int find(std::string_view name) const;
    // One default kind: medium avoidance quality, a query range of 6 radii.
    static NavAgentKinds builtIn();
    // The content's navigation.json, or the built-in kinds when there is
    // none; a ContentError names the faulty place.
    static NavAgentKinds read(const std::filesystem::path& contentRoot);
};

} // namespace engine
