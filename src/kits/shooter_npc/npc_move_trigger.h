#pragma once
// The shooter kit's move trigger: a trigger volume that sends one NPC to a
// point when the player (a collider tagged "Player") comes in. Before its
// first frame it makes the NPC a leader (leadPlayer set, followOnUse
// cleared). Once, while the NPC's `followed` is clear, the player's arrival
// sends the NPC to the point (its own position when `movePosition` is
// unset), may say one of the trigger's follow lines, activates the next
// trigger and sets `followed`; when the NPC is there it turns to the player,
// clears `followed` and the trigger deactivates itself.
#include "host/audio.h"
#include "host/physics.h"
#include "host/reflect.h"

class ShooterNpc;

class NpcMoveTrigger : public host::Component {
public:
    host::Ref<ShooterNpc> npcToMove;
    host::Ref<host::Transform> movePosition;
    bool runToGoal = true;
    host::Ref<host::GameObject> nextMoveTrigger;
    const host::AudioClip* followFx1 = nullptr;
    const host::AudioClip* followFx2 = nullptr;
    bool triggered = false;

    NpcMoveTrigger() = default;
    // Copies carry designer data only.
    NpcMoveTrigger(const NpcMoveTrigger& o)
        : Component(o), npcToMove(o.npcToMove), movePosition(o.movePosition), runToGoal(o.runToGoal),
          nextMoveTrigger(o.nextMoveTrigger), followFx1(o.followFx1), followFx2(o.followFx2) {}

    void start() override;
    void update() override;
    void onTriggerEnter(host::Collider& other) override;
    void onTriggerStay(host::Collider& other) override { onTriggerEnter(other); }

    host::Vec3 point() const;

    static void reflect(host::TypeBuilder<NpcMoveTrigger>& t);
};
