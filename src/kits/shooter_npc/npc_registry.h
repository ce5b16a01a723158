#pragma once
// The shooter kit's NPC registry, on the scene object named "NPC Manager":
// the list of live NPCs in registration order, the closest-target query and
// the follow-move command of the player's use ray.
#include "host/math.h"
#include "host/reflect.h"
#include "kits/shooter_npc/npc_grid.h"

#include <cstdint>
#include <vector>

class ShooterNpc;

class NpcRegistry : public host::Component {
public:
    // Side of the square cells the query buckets NPCs in.
    float cellSize = 16;
    // Game time at which the registry's scene came to life.
    float loadedTime = 0;

    NpcRegistry() = default;
    NpcRegistry(const NpcRegistry& o) : Component(o), cellSize(o.cellSize) {}

    void awake() override;

    // Adding a listed NPC again keeps its first place.
    void add(ShooterNpc& npc);
    void remove(ShooterNpc& npc);
    bool contains(const ShooterNpc& npc) const;
    // In registration order; destroyed NPCs read as empty.
    std::vector<ShooterNpc*> npcs() const;

    // Picks a target for `asker` within `radius` of `position`: the nearest
    // hostile NPC (a strictly nearer one replaces the one kept, so among
    // equals the first registered wins), or the player's body when the
    // asker hunts, or when its faction is not 1 and the player is within the
    // radius and nearer than that NPC. Sets the asker's target fields; never
    // its visibility. Changes nothing when nothing qualifies.
    void findClosestTarget(host::GameObject& askerObject, ShooterNpc& asker, host::Vec3 position,
                           float radius, int faction);

    // The player used a point on the ground: every following or ordered
    // friendly NPC that does not lead the player runs there; the first with
    // a move-to line says it.
    void moveFollowers(host::Vec3 point);

    static void reflect(host::TypeBuilder<NpcRegistry>& t);

private:
    struct Entry {
        host::Ref<ShooterNpc> npc;
        std::uint64_t order = 0;
    };
    // Buckets the NPCs where they stand, once per frame and after every change of the list.
    void refreshGrid();

    std::vector<Entry> entries_;
    std::uint64_t nextOrder_ = 0;
    NpcGrid grid_;
    int gridFrame_ = -1;
    bool gridStale_ = true;
};
