/*
 * The two flags choose the role: Spawner sends this object itself off at start, destination
 * redirects whatever enters. Both use sendOn, while spawnRobot works with either flag and is
 * called by ExploderMe::Death.
 */
#include "combat/spawner_machanism.h"

#include "host/navigation.h"
#include "host/physics.h"
#include "host/world.h"

void SpawnerMachanism::start() {
    if (Spawner) sendOn(gameObject());
}

void SpawnerMachanism::sendOn(host::GameObject& walker) {
    auto* agent = walker.getComponent<host::NavMeshAgent>();
    if (!agent || destinations.empty()) return;
    // Picks one entry evenly; if that slot is empty, the walker keeps its present course.
    const auto k = static_cast<size_t>(world().random().range(0, static_cast<int>(destinations.size())));
    if (destinations[k]) agent->setDestination(destinations[k]->transform().position());
}

void SpawnerMachanism::spawnRobot() {
    if (!robot) return;
    host::GameObject& copy = world().instantiate(*robot, transform().position(), host::Quat::identity());
    temp = &copy;
    copy.setActive(true);
}

void SpawnerMachanism::onTriggerEnter(host::Collider& other) {
    if (destination) sendOn(other.gameObject());
}

TRIFORM_COMPONENT(SpawnerMachanism)
