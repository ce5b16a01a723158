#pragma once
// Square cells over the ground plane (x, z) holding item numbers, so a
// query near a point reads only the cells around it.
#include "host/math.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class NpcGrid {
public:
    void build(const std::vector<host::Vec3>& positions, float cellSize);
    // How many cells a query reaching `reach` sideways reads.
    double cellsWithin(float reach) const;
    // Calls `visit(item)` for every item in a cell that the square of
    // half-side `reach` around `p` touches; the order is not the items'.
    template <class F> void forEachNear(host::Vec3 p, float reach, F&& visit) const {
        const std::int64_t x0 = cellOf(p.x - reach), x1 = cellOf(p.x + reach);
        const std::int64_t z0 = cellOf(p.z - reach), z1 = cellOf(p.z + reach);
        for (std::int64_t x = x0; x <= x1; ++x)
            for (std::int64_t z = z0; z <= z1; ++z) {
                const auto found = cells_.find(key(x, z));
                if (found == cells_.end()) continue;
                for (int item : found->second)
                    visit(item);
            }
    }

private:
    std::int64_t cellOf(float v) const;
    static std::int64_t key(std::int64_t x, std::int64_t z) { return (x << 32) ^ (z & 0xffffffff); }

    float cellSize_ = 1;
    std::unordered_map<std::int64_t, std::vector<int>> cells_;
};
