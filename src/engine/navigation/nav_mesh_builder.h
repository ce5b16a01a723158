#pragma once
// Bakes a Detour mesh from world-space boxes with Recast.
#include "host/math.h"
#include "host/navigation.h"

#include <array>
#include <memory>
#include <vector>

class dtNavMesh;

namespace engine {

struct NavBox {
    std::array<host::Vec3, 8> corners; // bit 0: +x, bit 1: +y, bit 2: +z of the box's own axes
    bool walkable = true;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Null when the boxes leave nothing walkable.
NavMeshPtr buildNavMesh(const std::vector<NavBox>& boxes, const host::NavMeshBuildSettings& settings);

} // namespace engine
