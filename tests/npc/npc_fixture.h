/*
 * Builds the same small world for each test and hands out pointers to its parts. The constructor
 * runs build() once; reopen() opens a new world and runs it again, which points player, lean,
 * walker, weapons, weapon and registry at the new objects, so references taken before a reopen()
 * must not be used after it. npc() links each NPC to that player rig, and the step helpers move
 * the game clock on until a condition holds or the time is up.
 */
#pragma once
// A walkable 80 x 80 ground (top at y = 0, layer 0) with its navigation
// mesh, the "NPC Manager" with its registry, a player rig (capsule, lean
// object with its collider, one weapon) and a maker of armed NPCs.
#include "host/navigation.h"
#include "host/physics.h"
#include "kits/shooter_rig/first_person_controller.h"
#include "kits/shooter_npc/npc_attack.h"
#include "kits/shooter_npc/npc_health.h"
#include "kits/shooter_npc/npc_registry.h"
#include "kits/shooter_rig/player_weapon.h"
#include "kits/shooter_rig/player_weapons.h"
#include "npc/ai.h"
#include "support/world_fixture.h"

#include <functional>
#include <string>

namespace npc_test {

inline constexpr int kNpcLayer = 13;
inline constexpr int kPlayerLayer = 20;

class NpcTest : public testing_support::WorldTest {
protected:
    NpcTest() { build(); }
    // A fresh world with the same set-up.
    void reopen(std::uint64_t seed = 1) {
        // The world has to be opened first, because build() creates its objects in whatever
        // world() returns at that moment.
        open(seed);
        build();
    }

    host::World& w() { return world(); }
    float now() { return static_cast<float>(world().time().time()); }

    // Builds an NPC at `at` facing +Z; `configure` runs before it is enabled.
    AI& npc(const std::string& name, host::Vec3 at, int faction = 2,
            const std::function<void(AI&)>& configure = {}) {
        host::GameObject& o = world().createObject(name);
        // Kept inactive while it is put together, so that no component starts work before the
        // radius, faction and player links are set.
        o.setActive(false);
        o.setLayer(kNpcLayer);
        o.transform().setPosition(at);
        auto* agent = o.addComponent<host::NavMeshAgent>();
        agent->radius = 0.4f;
        auto* body = o.addComponent<host::CapsuleCollider>();
        body->radius = 0.4f;
        body->height = 1.8f;
        // Half of the height of 1.8, which puts the foot of the capsule at the object's origin: an
        // NPC placed at y = 0 stands on the ground.
        body->center = {0, 0.9f, 0};
        o.addComponent<NpcHealth>();
        o.addComponent<NpcAttack>();
        AI& ai = *o.addComponent<AI>();
        ai.playerObj = player;
        ai.FPSWalker = walker;
        ai.PlayerWeaponsComponent = weapons;
        ai.factionNum = faction;
        ai.eyeHeight = 1.6f;
        // A standing guard is the default. Since configure runs after these lines it can replace
        // any of them, as the patrol tests do with this one.
        ai.standWatch = true;
        if (configure) configure(ai);
        o.setActive(true);
        return ai;
    }

    // Steps until `done` holds or `seconds` of game time have run; true when it held.
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        const float until = now() + seconds;
        // The condition is tested before each step, so one that already holds costs no game time.
        while (now() < until) {
            if (done()) return true;
            step();
        }
        // Looks once more, because the last step may have made the condition true just as the time
        // ran out.
        return done();
    }
    void stepSeconds(float seconds) {
        stepUntil([] { return false; }, seconds);
    }
    void placePlayer(host::Vec3 at) { player->transform().setPosition(at); }
    // Leaves height out, so a difference in y between an NPC and its goal does not count as
    // distance still to go.
    float flatDistance(host::Vec3 a, host::Vec3 b) {
        const float dx = a.x - b.x, dz = a.z - b.z;
        return std::sqrt(dx * dx + dz * dz);
    }

    host::GameObject* player = nullptr;
    host::GameObject* lean = nullptr;
    FirstPersonController* walker = nullptr;
    PlayerWeapons* weapons = nullptr;
    PlayerWeapon* weapon = nullptr;
    NpcRegistry* registry = nullptr;

private:
    void build() {
        host::GameObject& ground = world().createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<host::NavMeshSurface>()->size = {80, 1, 80};
        ground.addComponent<host::BoxCollider>()->size = {80, 1, 80};

        registry = world().createObject("NPC Manager").addComponent<NpcRegistry>();

        player = &world().createObject("Player");
        player->setActive(false);
        player->setTag("Player");
        player->setLayer(kPlayerLayer);
        // Near the edge of the ground, which ends at z = -40. That is 38 units from an NPC at the
        // origin, until placePlayer() brings the player closer.
        player->transform().setPosition({0, 0, -38});
        auto* capsule = player->addComponent<host::CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 2;
        capsule->center = {0, 1, 0};
        walker = player->addComponent<FirstPersonController>();
        // A child of the player, as the weapons are, so placePlayer() moves the whole rig by
        // setting one position.
        lean = &world().createObject("Lean", &player->transform());
        lean->setLayer(kPlayerLayer);
        lean->transform().setLocalPosition({0, 1.6f, 0});
        auto* head = lean->addComponent<host::SphereCollider>();
        head->radius = 0.2f;
        head->isTrigger = false;
        walker->leanObj = lean;
        walker->leanCol = head;
        host::GameObject& arms = world().createObject("Weapons", &player->transform());
        weapons = arms.addComponent<PlayerWeapons>();
        weapons->playerObj = player;
        host::GameObject& gun = world().createObject("Gun", &arms.transform());
        weapon = gun.addComponent<PlayerWeapon>();
        weapons->weapons = {host::Ref<PlayerWeapon>(weapon)};
        player->setActive(true);
    }
};

} // namespace npc_test
