/*
 * Sends an NPC to a point when the player enters the volume, then waits each frame for its
 * arrival. onTriggerEnter sets `triggered`, which update needs before it does anything. The NPC's
 * `followed` flag is shared by the triggers that lead the same NPC: it is taken on entry and given
 * back on arrival.
 */
#include "kits/shooter_npc/npc_move_trigger.h"

#include "host/world.h"
#include "kits/shooter_npc/shooter_npc.h"

namespace {
bool isPlayer(host::Collider& c) {
    const host::Rigidbody* body = c.attachedRigidbody();
    // The tag may sit on the collider's own object or on the body it is attached to, so an
    // untagged limb of the player counts.
    return c.gameObject().compareTag("Player") || (body && body->gameObject().compareTag("Player"));
}
} // namespace

void NpcMoveTrigger::start() {
    if (ShooterNpc* npc = npcToMove.get()) {
        npc->leadPlayer = true;
        npc->followOnUse = false;
    }
}

host::Vec3 NpcMoveTrigger::point() const {
    const host::Transform* at = movePosition.get();
    return at ? at->position() : transform().position();
}

void NpcMoveTrigger::onTriggerEnter(host::Collider& other) {
    ShooterNpc* npc = npcToMove.get();
    // onTriggerStay lands here too, so a player already waiting inside sets the trigger off once
    // `followed` clears.
    if (triggered || !npc || !npc->alive() || npc->followed || !isPlayer(other)) return;
    triggered = true;
    npc->GoToPosition(point(), runToGoal);
    if (followFx1 || followFx2) {
        host::Random& random = world().random();
        const host::AudioClip* line = random.value() > 0.5f ? followFx1 : followFx2;
        if (host::AudioSource* voice = npc->vocalFx.get(); voice && line) {
            voice->pitch = random.range(0.94f, 1.0f);
            voice->playOneShot(line);
        }
    }
    if (host::GameObject* next = nextMoveTrigger.get()) next->setActive(true);
    npc->followed = true;
}

void NpcMoveTrigger::update() {
    ShooterNpc* npc = npcToMove.get();
    if (!triggered || !npc) return;
    // With the default of 2.5, an NPC 3 units away is still on its way.
    if (host::distance(npc->transform().position(), point()) > npc->pickNextDestDist) return;
    npc->cancelRotate = false;
    // A dead NPC or a missing player skips the turn, but the trigger still finishes.
    if (host::Transform* player = npc->playerTransform.get(); player && npc->alive())
        npc->startRotateTowards(player->position(), 10, 2, false);
    npc->followed = false;
    gameObject().setActive(false);
}

void NpcMoveTrigger::reflect(host::TypeBuilder<NpcMoveTrigger>& t) {
    t.field("npcToMove", &NpcMoveTrigger::npcToMove)
        .field("movePosition", &NpcMoveTrigger::movePosition)
        .field("runToGoal", &NpcMoveTrigger::runToGoal)
        .field("nextMoveTrigger", &NpcMoveTrigger::nextMoveTrigger)
        .field("followFx1", &NpcMoveTrigger::followFx1)
        .field("followFx2", &NpcMoveTrigger::followFx2)
        .field("triggered", &NpcMoveTrigger::triggered);
}

TRIFORM_COMPONENT(NpcMoveTrigger)
