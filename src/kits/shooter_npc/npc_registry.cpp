/*
 * Keeps the list of NPCs and answers closest-target queries from it. add and remove mark the grid
 * stale, and refreshGrid rebuilds it on the next query or in a new frame. The grid stores indexes
 * into `entries_`, so the two must change together. A query measures real distances to the
 * candidates the grid or a plain scan offers, weighs the best NPC against the player and writes
 * the result into the asker. moveFollowers walks the same list without the grid.
 */
#include "kits/shooter_npc/npc_registry.h"

#include "host/world.h"
#include "kits/shooter_npc/npc_factions.h"
#include "kits/shooter_npc/shooter_npc.h"

#include <algorithm>

namespace {
// NPCs moved by code after the frame's bucketing are still found when they moved less than this.
constexpr float kDriftAllowance = 1;
} // namespace

void NpcRegistry::awake() { loadedTime = static_cast<float>(world().time().time()); }

void NpcRegistry::add(ShooterNpc& npc) {
    if (contains(npc)) return;
    // Order numbers only grow and are not reused, so they still tell who registered first when the
    // grid visits NPCs out of order.
    entries_.push_back({host::Ref<ShooterNpc>(&npc), nextOrder_++});
    gridStale_ = true;
}

void NpcRegistry::remove(ShooterNpc& npc) {
    const auto gone =
        std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.npc.get() == &npc; });
    // Removing an NPC that is not listed leaves the grid valid.
    if (gone == entries_.end()) return;
    entries_.erase(gone, entries_.end());
    gridStale_ = true;
}

bool NpcRegistry::contains(const ShooterNpc& npc) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.npc.get() == &npc; });
}

// Returns a copy, so a caller can walk it while the list itself changes. Callers must check each
// pointer for null.
std::vector<ShooterNpc*> NpcRegistry::npcs() const {
    std::vector<ShooterNpc*> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_)
        out.push_back(e.npc.get());
    return out;
}

void NpcRegistry::refreshGrid() {
    const int frame = world().time().frameCount();
    // Both conditions are needed: a new frame means NPCs may have moved, and a stale mark means
    // the stored indexes may point at the wrong entries.
    if (!gridStale_ && gridFrame_ == frame) return;
    // NPCs destroyed without dying (their scene went, code removed them) leave the list here.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.npc; }),
                   entries_.end());
    // Positions are gathered after the purge and in list order, so item i in the grid is entry i.
    // The purge also makes the dereference below valid.
    std::vector<host::Vec3> positions;
    positions.reserve(entries_.size());
    for (const Entry& e : entries_)
        positions.push_back(e.npc->transform().position());
    grid_.build(positions, cellSize);
    gridFrame_ = frame;
    gridStale_ = false;
}

void NpcRegistry::findClosestTarget(host::GameObject& askerObject, ShooterNpc& asker, host::Vec3 position,
                                    float radius, int faction) {
    ShooterNpc* kept = nullptr;
    float keptDistance = 0;
    std::uint64_t keptOrder = 0;
    auto consider = [&](const Entry& e) {
        ShooterNpc* npc = e.npc.get();
        if (!npc || npc == &asker || &npc->gameObject() == &askerObject) return;
        if (!factionHostileTo(faction, npc->factionNum)) return;
        const float d = host::distance(npc->transform().position(), position);
        // The radius itself is outside: with 20, an NPC at exactly 20 is passed over. Written as a
        // negation, the test also rejects a NaN distance.
        if (!(d < radius)) return;
        // Only a strictly nearer NPC replaces the kept one; among equals the first registered stays.
        if (!kept || d < keptDistance || (d == keptDistance && e.order < keptOrder)) {
            kept = npc;
            keptDistance = d;
            keptOrder = e.order;
        }
    };
    if (radius > 0) {
        const float reach = radius + kDriftAllowance;
        // Must come before the size is read and the grid is visited, since it can shorten
        // `entries_`.
        refreshGrid();
        // With radius 20 and cells of 16, reach is 21 and the estimate is (42 / 16 + 2) squared,
        // about 21.4 cells. So 22 listed NPCs use the grid, while 21 are scanned directly.
        if (grid_.cellsWithin(reach) < static_cast<double>(entries_.size()))
            grid_.forEachNear(position, reach, [&](int i) { consider(entries_[static_cast<size_t>(i)]); });
        else
            for (const Entry& e : entries_)
                consider(e);
    }

    host::Transform* player = asker.playerTransform.get();
    const float playerDistance = player ? host::distance(player->position(), position) : 0;
    // Hunting overrides distance, radius and faction. Otherwise the player must be strictly nearer
    // than the kept NPC: with that NPC at 8, a player at 6 is chosen, one at 8 or 10 is not.
    const bool playerWins = player && (asker.huntPlayer || (faction != 1 && playerDistance < radius &&
                                                            (!kept || playerDistance < keptDistance)));
    if (playerWins) {
        asker.target = player;
        asker.targetEyeHeight = 0.25f;
        asker.TargetAIComponent = nullptr;
    } else if (kept) {
        host::Transform& t = kept->transform();
        asker.target = &t;
        asker.TargetAIComponent = kept;
        asker.targetEyeHeight = kept->eyeHeight;
        asker.lastVisibleTargetPosition = t.position() + t.up() * kept->eyeHeight;
    }
}

void NpcRegistry::moveFollowers(host::Vec3 point) {
    bool spoken = false;
    for (ShooterNpc* npc : npcs()) {
        if (!npc || npc->factionNum != 1 || npc->leadPlayer) continue;
        if (!npc->followPlayer && !npc->orderedMove) continue;
        npc->GoToPosition(point, true);
        npc->followPlayer = false;
        // An NPC without any line does not use up the single reply; the next one that has a line
        // can still speak.
        if (spoken || (!npc->moveToFx1 && !npc->moveToFx2)) continue;
        spoken = true;
        host::Random& random = world().random();
        const host::AudioClip* line = random.value() > 0.5f ? npc->moveToFx1 : npc->moveToFx2;
        if (host::AudioSource* voice = npc->vocalFx.get(); voice && line) {
            voice->pitch = random.range(0.94f, 1.0f);
            voice->spatialBlend = 0;
            voice->playOneShot(line);
        }
    }
}

void NpcRegistry::reflect(host::TypeBuilder<NpcRegistry>& t) {
    t.field("cellSize", &NpcRegistry::cellSize).field("loadedTime", &NpcRegistry::loadedTime);
}

TRIFORM_COMPONENT(NpcRegistry)
