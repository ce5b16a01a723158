#pragma once
// The mind of an armed NPC: it seats the NPC on the navigation mesh, stands
// watch, patrols, follows or obeys the player, perceives targets by sight and
// hearing and fights them. Every loop polls every 0.3 s as a routine.
//
// The members are split by topic: enabling, spawning and commands
// (ai_enable, ai_spawn, ai_commands), watching, patrol and travel (ai_watch,
// ai_patrol, ai_travel), perception and attack (ai_perception, ai_attack),
// and what the animator is told beside "AnimState" (ai_animation): the float
// "Speed" (the agent's speed over the speed asked of it), the bools "Watch"
// (standing watch or alerted, not aiming), "Aim" (a visible target within
// shooting range) and "Dead", and the trigger "Hit" on every hit that leaves
// the NPC alive; each only when the installed asset has the name. The
// Outpost's "npc soldier" lays four layers over each other: the whole body
// by "AnimState" and "Watch", the legs' stride scaled by "Speed", the arms'
// aim and recoil, and the hit and death reactions on top.
//
// A sight ray sees a target that rides on another body, as the player's lean
// object rides in the player's capsule, where it meets that body; trigger
// colliders count only when they are the target's own.
#include "host/animation.h"
#include "host/audio.h"
#include "host/physics.h"
#include "host/reflect.h"
#include "kits/shooter_npc/shooter_npc.h"

#include <vector>

class FirstPersonController;
class NpcAttack;
class NpcHealth;
class PlayerWeapon;
class PlayerWeapons;
namespace host {
class ClipAnimation;
}

class AI : public ShooterNpc {
public:
    // References and components (the rest sit in ShooterNpc).
    host::Ref<host::GameObject> NPCMgrObj;
    host::Ref<host::GameObject> weaponObj;
    host::Ref<FirstPersonController> FPSWalker;
    host::Ref<NpcAttack> NPCAttackComponent;
    host::Ref<PlayerWeapons> PlayerWeaponsComponent;
    host::Ref<PlayerWeapon> WeaponBehaviorComponent;
    host::Ref<NpcHealth> TargetCharacterDamageComponent;
    host::Ref<NpcHealth> CharacterDamageComponent;
    std::vector<host::Ref<host::Collider>> colliders;
    bool collisionState = false;
    host::Ref<host::ClipAnimation> AnimationComponent;
    host::Ref<host::Animator> AnimatorComponent;
    float animSpeed = 0;
    bool recycleNpcObjOnDeath = false;
    host::Ref<host::Transform> objectWithAnims;

    // Movement and facing.
    float randomSpawnChance = 1;
    float runSpeed = 6;
    float walkSpeed = 1;
    float walkAnimSpeed = 1;
    float runAnimSpeed = 1;
    float speedAmt = 1;
    float lastRunTime = 0;
    float idleYaw = 0;
    float movingYaw = 0;
    float yawAmt = 0;
    host::Ref<host::Transform> myTransform;
    host::Vec3 upVec = host::Vec3::up();

    // Patrol, watch and commands.
    bool patrolOnce = false;
    host::Ref<host::Transform> curWayPoint;
    bool playerFollow = false;
    bool animInit = false;
    bool animInitialized = false;
    float commandedTime = 0;
    float talkedTime = 0;
    bool countBackwards = false;
    host::Vec3 startPosition;
    float spawnTime = 0;

    // Voice.
    float vocalVol = 0.7f;
    const host::AudioClip* stayFx1 = nullptr;
    const host::AudioClip* stayFx2 = nullptr;
    const host::AudioClip* followFx1 = nullptr;
    const host::AudioClip* followFx2 = nullptr;
    const host::AudioClip* jokeFx = nullptr;
    const host::AudioClip* jokeFx2 = nullptr;
    int jokeActivate = 33;
    float jokePlaying = 0;
    int jokeCount = 0;
    std::vector<const host::AudioClip*> tauntSnds;
    bool cancelAttackTaunt = false;
    float lastTauntTime = 0;
    float tauntDelay = 2;
    float tauntChance = 0.5f;
    float tauntVol = 0.7f;
    std::vector<const host::AudioClip*> alertSnds;
    float alertVol = 0.7f;
    bool alertTaunt = false;

    // Footsteps.
    host::Ref<host::AudioSource> footstepsFx;
    std::vector<const host::AudioClip*> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1;
    float runStepTime = 1;
    float stepInterval = 0;
    float stepTime = 0;

    // Combat and perception.
    float shootRange = 15;
    float attackRange = 30;
    float listenRange = 30;
    float shotDuration = 0;
    float shootAnimSpeed = 1;
    float attackRangeAmt = 30;
    float sneakRangeMod = 0.4f;
    float shootAngle = 3;
    float delayShootTime = 0.35f;
    float randShotDelay = 0.75f;
    bool drawDebugGizmos = false;
    bool targetVisible = false;
    float lastVisibleTime = 0;
    host::Vec3 targetPos;
    float targetRadius = 0;
    bool attackFinished = true;
    bool turning = false;
    float targetDistance = 0;
    host::Vec3 targetDirection;
    std::vector<host::RaycastHit> hits;
    bool sightBlocked = false;
    bool pursueTarget = false;
    float timeout = 0;
    bool heardPlayer = false;
    bool heardTarget = false;
    bool damagedState = false;
    float lastDamageTime = 0;
    host::RaycastHit attackHit;

    // The sight mask: layers 0, 10, 11, 13 and 20.
    static constexpr int kSearchMask = 1059841;

    void onEnable() override;
    void start() override;
    void lateUpdate() override;
    // The dead NPC's animator is told so.
    void onDisable() override;

    // Spawning and commands.
    host::Routine SpawnNPC() override;
    void InitializeAnim();
    void SetSpeed(float speed);
    host::Routine PlayFootSteps();
    void CommandNPC() override;
    void GoToPosition(host::Vec3 position, bool runToPos) override;
    void ChangeFaction(int factionChange);

    // Watching, patrol and travel.
    host::Routine StandWatch();
    host::Routine Patrol();
    host::Transform* PickNextWaypoint(host::Transform* currentWaypoint, int curWaypointNumber);
    void TravelToPoint(host::Vec3 position);
    host::Routine RotateTowards(host::Vec3 position, float rotationSpeed, float turnTimer,
                                bool attacking) override;
    host::Routine UpdateModelYaw();

    // Perception and attack.
    void CanSeeTarget();
    host::Routine AttackTarget();
    host::Routine Shoot();
    void SearchTarget(host::Vec3 position);

    float playerCapsuleHeight() const override;

    static void reflect(host::TypeBuilder<AI>& t);

private:
    float now() const;
    // Game seconds since the NPC's scene came to life.
    float timeSinceLevelLoad() const;
    void setAnimState(int state);
    // The wait that ends every pass of a loop: one frame while animInit is raised, else 0.3 s.
    host::WaitAwaitable passWait() const;
    void stopMoving();
    void stopAgent();
    void computeEngagementRange();
    // Once in the NPC's life its colliders stop meeting the player's capsule.
    void ignorePlayerCapsule();
    void lockOnPlayerBody();
    host::Transform* leanTransform() const;
    bool targetIsPlayerBody() const;
    bool targetIsLeanObject() const;
    bool targetIsLiveNpc() const;
    bool awareOfPlayer() const;
    bool lookAtTarget(host::Vec3& lookPoint) const;
    void sayLine(const host::AudioClip* first, const host::AudioClip* second);
    bool jokeIsPlaying() const;
    void playVoice(const host::AudioClip* clip, float volume, float spatialBlend);
    bool startAttackIfEngaged(host::RoutineRef& attack);
    void followPlayerStep(bool initializeAnim);
    bool hearingTest(float playerDistance);
    void sightTest();
    void drawGizmos();
    // The animator's parameters beside "AnimState", written after every frame (ai_animation).
    void feedAnimator();
    void resetAnimatorFeed();
    // The agent's speed over the speed it is asked for, up to 1.
    float gaitFraction() const;
    // A visible target within shooting range.
    bool aiming() const;

    float enabledTime_ = 0;
    float hitSeen_ = 0; // the attackedTime the animator was last told of
};
