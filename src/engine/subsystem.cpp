/*
 * Keeps one process-wide list of subsystem factories and builds a world's subsystems from it in
 * ascending order; a factory registered after a world's install does not reach that world.
 */
#include "engine/subsystem.h"

#include "engine/world/world_impl.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Built on first call, so registration during static initialization works whichever source file
// runs first.
std::vector<std::pair<int, SubsystemFactory>>& factories() {
    static std::vector<std::pair<int, SubsystemFactory>> list;
    return list;
}
} // namespace

bool registerSubsystem(int order, SubsystemFactory factory) {
    factories().emplace_back(order, factory);
    return true;
}

void installSubsystems(host::World& world) {
    auto list = factories();
    // Stable, so equal orders keep their registration order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto& impl = HostAccess::impl(world);
    for (const auto& [order, make] : list) {
        impl.ownedSubsystems.push_back(make(world));
        impl.subsystems.push_back(impl.ownedSubsystems.back().get());
    }
}

} // namespace engine
