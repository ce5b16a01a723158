#include "kits/shooter_npc/npc_grid.h"

#include <algorithm>
#include <cmath>

namespace {
// Far enough for any scene, small enough that a cell number never overflows.
constexpr double kCellLimit = 1 << 30;
} // namespace

void NpcGrid::build(const std::vector<host::Vec3>& positions, float cellSize) {
    cellSize_ = cellSize > 0 ? cellSize : 1;
    // Cells left empty by NPCs that walked on are dropped once they outnumber the NPCs.
    if (cells_.size() > 4 * positions.size() + 64) cells_.clear();
    for (auto& [cell, items] : cells_)
        items.clear();
    for (size_t i = 0; i < positions.size(); ++i)
        cells_[key(cellOf(positions[i].x), cellOf(positions[i].z))].push_back(static_cast<int>(i));
}

double NpcGrid::cellsWithin(float reach) const {
    const double side = 2.0 * reach / cellSize_ + 2;
    return side * side;
}

std::int64_t NpcGrid::cellOf(float v) const {
    const double c = std::floor(static_cast<double>(v) / cellSize_);
    // NaN lands in cell 0.
    return static_cast<std::int64_t>(c == c ? std::clamp(c, -kCellLimit, kCellLimit) : 0.0);
}
