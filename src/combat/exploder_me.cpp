/*
 * Runs an enemy from its start to its death, or breaks a dead body apart at once. Start-up looks
 * up the game manager and the children of "Enemy Spawners", and Death() uses both: one child is
 * drawn at random for the replacement, and the manager takes the score. Destroying the object is
 * the last step, since the others still read its transform and fields. Separately, "FollowTarget"
 * entering or leaving the trigger switches the aim marker.
 */
#include "combat/exploder_me.h"

#include "combat/spawner_machanism.h"
#include "flow/level_manager.h"
#include "host/physics.h"
#include "host/saturating.h"
#include "host/world.h"
#include "kits/fracture/mesh_fracture.h"
#include "kits/minimap/minimap_marker.h"

void ExploderMe::reflect(host::TypeBuilder<ExploderMe>& t) {
    t.field("IAmBody", &ExploderMe::IAmBody)
        .field("DeadBody", &ExploderMe::DeadBody)
        .field("MyAim", &ExploderMe::MyAim)
        .field("GameManager", &ExploderMe::GameManager)
        .field("Spawner", &ExploderMe::Spawner)
        .field("Spawners", &ExploderMe::Spawners)
        .field("MyReward", &ExploderMe::MyReward)
        .field("Clip", &ExploderMe::Clip)
        .field("Source", &ExploderMe::Source)
        .op("Death", &ExploderMe::Death);
}

void ExploderMe::start() {
    if (!GameManager) GameManager = world().find("Game Manager");
    if (IAmBody) {
        MeshFracture::breakApart(gameObject());
        return;
    }
    Spawner = world().find("Enemy Spawners");
    // The list is a reflected field and may already hold entries; the children would otherwise be
    // added behind them.
    Spawners.clear();
    if (Spawner)
        for (host::Transform* child : Spawner->transform().children())
            Spawners.emplace_back(&child->gameObject());
}

void ExploderMe::Death() {
    host::World& w = world();
    if (DeadBody) w.instantiate(*DeadBody, transform().position(), host::Quat::identity()).setActive(true);
    // A level without spawn points gets no replacement; the rest still runs.
    if (!Spawners.empty()) {
        // The draw must stay below size(), as k indexes the list. If the chosen point is gone or
        // has no SpawnerMachanism, no other is tried.
        const auto k = static_cast<size_t>(w.random().range(0, static_cast<int>(Spawners.size())));
        if (Spawners[k])
            if (auto* point = Spawners[k]->getComponent<SpawnerMachanism>()) point->spawnRobot();
    }
    MinimapMarker::hideOn(gameObject());
    Source = w.find("Transfromation Source");
    if (Source)
        if (auto* audio = Source->getComponent<host::AudioSource>()) audio->playOneShot(Clip);
    if (GameManager)
        if (auto* manager = GameManager->getComponent<Level_manager>()) {
            // A sum past the int range stays at the limit instead of wrapping to a negative score.
            manager->Score = host::saturatingAdd(manager->Score, MyReward);
            manager->UpdateScore();
            // Uses >= because a reward may jump over the target: 90 + 20 against 100 completes.
            if (manager->Score >= manager->TargetScore) manager->GameCompleted();
        }
    w.destroy(gameObject());
}

void ExploderMe::onTriggerEnter(host::Collider& other) {
    if (other.gameObject().name() == "FollowTarget" && MyAim) MyAim->setActive(true);
}

void ExploderMe::onTriggerExit(host::Collider& other) {
    if (other.gameObject().name() == "FollowTarget" && MyAim) MyAim->setActive(false);
}

TRIFORM_COMPONENT(ExploderMe)
