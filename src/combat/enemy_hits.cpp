/*
 * Forwards a hit to ExploderMe::Death or TrafficCar::Relocate. Objects without the matching
 * component are left alone, and kill then returns false.
 */
#include "combat/enemy_hits.h"

#include "combat/exploder_me.h"
#include "forms/traffic_car.h"

namespace enemy_hits {

bool kill(host::GameObject& enemy) {
    if (enemy.destroying()) return false;
    auto* exploder = enemy.getComponent<ExploderMe>();
    if (!exploder) return false;
    exploder->Death();
    return true;
}

void relocate(host::GameObject& car) {
    if (auto* traffic = car.getComponent<TrafficCar>()) traffic->Relocate();
}

} // namespace enemy_hits
