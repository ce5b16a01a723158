// Enabling, the first frame and the small helpers every part of AI shares.
#include "host/clip_animation.h"
#include "host/log.h"
#include "host/world.h"
#include "kits/shooter_npc/npc_attack.h"
#include "kits/shooter_npc/npc_health.h"
#include "kits/shooter_npc/npc_registry.h"
#include "kits/shooter_rig/first_person_controller.h"
#include "npc/ai.h"

namespace {
// The NPC's voice and footsteps: fully positional, heard within 10 units.
host::AudioSource& voiceSource(host::GameObject& owner, host::Ref<host::AudioSource>& kept, float volume) {
    // A kept source is used only if it sits on the owner itself, so one belonging to another
    // object is replaced. The settings below are applied in either case, and the caller's member
    // is updated through the reference.
    host::AudioSource* source = kept.get();
    // A re-enabled NPC keeps the sources it made before.
    if (!source || &source->gameObject() != &owner) source = owner.addComponent<host::AudioSource>();
    source->volume = volume;
    source->spatialBlend = 1;
    source->pitch = 1;
    source->maxDistance = 10;
    source->playOnAwake = false;
    kept = source;
    return *source;
}
} // namespace

void AI::onEnable() {
    myTransform = &transform();
    upVec = host::Vec3::up();
    startPosition = transform().position();
    timeout = 0;
    // Far enough back that the "hit within six seconds" tests in perception fail from time zero
    // on.
    attackedTime = -16;
    enabledTime_ = now();
    if (jokeFx) jokePlaying = -2 * jokeFx->length();
    // Makes Patrol run ignorePlayerCapsule again for the colliders gathered below.
    collisionState = false;

    voiceSource(gameObject(), footstepsFx, footStepVol);
    voiceSource(gameObject(), vocalFx, vocalVol);
    searchMask = kSearchMask;

    // Falling back to the NPC's own transform also tells SpawnNPC that there is no separate model,
    // and it then starts no UpdateModelYaw.
    if (!objectWithAnims) objectWithAnims = &transform();
    AnimatorComponent = objectWithAnims->gameObject().getComponent<host::Animator>();

    host::GameObject* player = playerObj.get();
    playerTransform = player ? &player->transform() : nullptr;
    if (!player) host::logError("AI on " + gameObject().name() + ": no playerObj; it ignores the player");
    NPCAttackComponent = getComponent<NpcAttack>();
    CharacterDamageComponent = getComponent<NpcHealth>();
    colliders.clear();
    for (host::Collider* c : gameObject().getComponentsInChildren<host::Collider>(true))
        colliders.emplace_back(c);

    attackRangeAmt = attackRange;
    setAnimState(0);
    // Has to follow both the reset of attackedTime and the animator lookup; otherwise the changed
    // time would be reported as a new "Hit".
    resetAnimatorFeed();

    if (!spawned) {
        stopAllRoutines();
        // Stopped routines cannot finish what they began.
        attackFinished = true;
        // If attackFinished stayed false, AttackTarget would never start another shot; if turning
        // stayed true, it would never start another turn.
        turning = false;
        startSpawn();
    }
}

void AI::start() {
    NPCMgrObj = world().find("NPC Manager");
    NPCRegistryComponent = NPCMgrObj ? NPCMgrObj->getComponent<NpcRegistry>() : nullptr;
    agent = getComponent<host::NavMeshAgent>();
    // A draw above randomSpawnChance removes the NPC. The return keeps it from being added to the
    // registry.
    if (world().random().value() > randomSpawnChance) {
        world().destroy(gameObject());
        return;
    }
    if (NpcRegistry* registry = NPCRegistryComponent.get()) registry->add(*this);
}

void AI::lateUpdate() {
    if (drawDebugGizmos) drawGizmos();
    feedAnimator();
}

float AI::now() const { return static_cast<float>(world().time().time()); }

// Without a registry the time counts from this NPC's own enabling. AttackTarget uses it to hold
// fights back during the first second.
float AI::timeSinceLevelLoad() const {
    const NpcRegistry* registry = NPCRegistryComponent.get();
    return now() - (registry ? registry->loadedTime : enabledTime_);
}

host::WaitAwaitable AI::passWait() const { return animInit ? host::nextFrame() : host::seconds(0.3f); }

// SetSpeed writes 0 for standing, 1 for walking and 2 for running; Shoot writes 3 and puts back 0.
void AI::setAnimState(int state) {
    if (host::Animator* animator = AnimatorComponent.get()) animator->setInteger("AnimState", state);
}

void AI::stopAgent() {
    if (host::NavMeshAgent* a = agent.get()) a->setStopped(true);
}

float AI::playerCapsuleHeight() const {
    const FirstPersonController* walker = FPSWalker.get();
    return walker ? walker->capsuleHeight() : 2.0f;
}

host::Transform* AI::leanTransform() const {
    const FirstPersonController* walker = FPSWalker.get();
    host::GameObject* lean = walker ? walker->leanObj.get() : nullptr;
    return lean ? &lean->transform() : nullptr;
}

// The aim point sits a quarter of the capsule height above the player's position: 0.5 for the
// fallback height of 2. It is worked out at the moment of locking, so a later change of height
// counts from the next lock.
void AI::lockOnPlayerBody() {
    target = playerTransform;
    targetEyeHeight = 0.25f * playerCapsuleHeight();
}

// The test for a target matters: without it, no target and no player would compare as equal.
bool AI::targetIsPlayerBody() const { return target && target == playerTransform.get(); }

bool AI::targetIsLeanObject() const {
    const host::Transform* lean = leanTransform();
    return target && lean && target == lean;
}

// Looks at TargetAIComponent and not at target, so SearchTarget and sightTest check target
// themselves first.
bool AI::targetIsLiveNpc() const {
    const ShooterNpc* other = TargetAIComponent.get();
    return other && other->alive();
}
