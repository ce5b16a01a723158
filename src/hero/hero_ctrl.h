#pragma once
// The keyboard-and-mouse hero: samples the controls every physics step, keeps
// a mode and hands the step to that mode's handler. The handlers live in one
// file per mode (hero_base, hero_wall_run, hero_weapons, hero_combat,
// hero_climb, hero_swim_fly, hero_ragdoll, hero_ik); this class is their
// shared state.
//
// Root motion moves a solid hero (hero_root_motion): the body's colliders are
// swept along the motion, stop just short of what they meet and slide along
// it, so walls hold at any gait and frame rate and the obstacle probes start
// outside what the hero pushes against. Other modes move the body by
// velocity, physics or (climbing) a kinematic body, and pass onto ledges.
//
// Input is sampled in the physics step, so a press is seen by every step of its frame and by none in a frame
// without one. Root motion moves a solid hero: the body is swept along the step and slides along what it
// meets (hero_root_motion.cpp). The ground probe ignores trigger volumes (water, the skeleton's riding
// colliders). A hero without its animator, body or capsule only samples input. A reactivated hero keeps its
// mode and fields; the lockouts whose routines the deactivation abandoned (weapon change, draw and holster,
// double tap, wall-run cooldown) are lifted, the wall-run switch back to the designer's value. Designer
// records (weapons, animCtrl) are reflected field by field as record.field ("weapons.sword_Hand": "Hero/..."
// in scenes, HeroCtrl.animCtrl.fly in scripts). The skeleton's bones are named "root" > "pelvis" > "spine" >
// "head", arms and legs below, and the eleven ragdoll parts sit on physics layer 8 (their bodies detect no
// collisions until the ragdoll starts); the park's balance beam is on layer 9 (tests/hero/hero_fixture.h
// builds such a hero in code). Limp, the hero rides on the root bone's body, or on the first bone body
// below a root that has none (the hips); its capsule sits the ragdoll
// out, and a skeleton without bodies never goes limp. The dive tilt turns the root bone on top of the pose
// the animator has just written. A hero standing up does not go limp again on the fall its snapshot still
// shows until the stand-up state is current. The hero's code looks names up on whichever animator asset is
// installed; a name the asset lacks has no effect.
#include "host/animation.h"
#include "host/physics.h"
#include "host/reflect.h"
#include "host/renderer.h"
#include "host/routine.h"

#include <cstdint>
#include <vector>

enum class BaseState : std::int32_t { Base = 0, Climb = 1, Swim = 2, Fly = 3, Combat = 4, PhysX = 5 };

enum class WeaponState : std::int32_t {
    None = 0,
    Sword = 1,
    Bow = 2,
    Rifle = 3,
    Pistol = 4,
    Unarmed = 5,
    Throw = 6
};

enum class ClimbState : std::int32_t {
    Climb = 0,
    Top = 1,
    Corner = 2,
    Wall = 3,
    Area = 4,
    Edge = 5,
    None = 6
};

// Weapon models: the one held in the hand and the one carried on the body.
struct Weapons {
    host::Ref<host::GameObject> sword_Hand;
    host::Ref<host::GameObject> sword_Holster;
    host::Ref<host::GameObject> bow_Hand;
    host::Ref<host::GameObject> bow_Holster;
    host::Ref<host::GameObject> bow_Quiver;
    host::Ref<host::GameObject> rifle_Hand;
    host::Ref<host::GameObject> rifle_Holster;
    host::Ref<host::GameObject> pistol_Hand;
    host::Ref<host::GameObject> pistol_Holster;
};

// One controller asset per family of modes; the animator component stays.
struct AnimControllers {
    const host::AnimatorController* baseC = nullptr;
    const host::AnimatorController* climb = nullptr;
    const host::AnimatorController* swim = nullptr;
    const host::AnimatorController* fly = nullptr;
};

class HeroCtrl : public host::Component {
public:
    int groundLayers = host::kAllLayers;
    int wallRunLayers = host::kAllLayers;
    bool canRotate = true;
    float rotSpeed = 150;
    float baseDrag = 0;
    float animSpeed = 1.2f;
    float moveSpeed = 1.5f;
    bool canJump = true;
    float jumpHeight = 4;
    float groundedDistance = 1.5f;
    float setFloatDampTime = 0.15f;
    bool canEvade = true;
    float doubleTapSpeed = 0.2f;

private:
    bool isDoubleTap = false;
    bool is2Fwd = false, is2Back = false, is2Left = false, is2Right = false;

public:
    bool canWallRun = true;
    BaseState baseState = BaseState::Base;
    WeaponState weaponState = WeaponState::None;
    Weapons weapons;
    float coolDownSec_WallRun = 2;
    float coolDownSec_DrawHolster = 0.5f;
    float coolDownSec_NextWeapon = 0.1f;
    float coolDownSec_Evade = 1;

private:
    bool grounded = false;

protected:
    host::Ref<host::Animator> a;

private:
    host::Ref<host::Transform> hero;
    host::Ref<host::Rigidbody> rb;
    host::Ref<host::CapsuleCollider> col;
    host::RaycastHit groundHit;
    bool canNextWeapon = true;
    bool canDrawHolster = true;
    bool climbUp = false;
    bool climbLong = false;
    bool isClimb = false;

public:
    float h = 0;
    float v = 0;
    float mX = 0;

private:
    bool doJumpDown = false, doAtk1Down = false, doAtk1 = false, doAtk2Down = false, doAtk2 = false;
    bool doFwd = false, doBack = false, doLeft = false, doRight = false;
    bool doNextWeapon = false, doCombat = false, doFly = false, doClimb = false;
    bool doWalk = false, doSprint = false, doLShift = false, doSneak = false;
    bool doDance1 = false, doDance2 = false, doDance3 = false;
    bool doPullLever = false, doPushButton = false, doThrow = false;
    host::AnimatorStateInfo st;

public:
    AnimControllers animCtrl;
    bool canClimb = true;
    int climbLayers = 1 << 9;
    float climbSpeed = 0.7f;
    float climbCheckRadius = 0.4f;
    float climbCheckDistance = 3;
    float climbOffsetToWall = 0.2f;
    float heightOffsetToEdge = 2.12f;
    float smoothDistanceSpeed = 2;
    float cornerSideOffset = 0.4f;
    ClimbState climbState = ClimbState::None;

private:
    host::Ref<host::Transform> curT;
    host::Vec3 nextPoint;
    host::Quat rot{0, 0, 0, 0};
    float cacheDist = 0;
    bool reset = false;
    bool isTop = false;
    bool isOverhang = false;
    bool jumpOffNext = false;
    float cornerReach = 0.4f;

public:
    bool canSwim = true;
    float swimSpeed = 2.5f;
    float diveRotSpeed = 1;
    float waterDrag = 1.4f;
    float offsetToSurf = 1.6f;
    host::Vec3 liftVector;

private:
    host::Ref<host::GameObject> cam;
    float distY = 0;
    float curAngle = 0;
    std::vector<host::Ref<host::Transform>> bones;
    host::Ref<host::Transform> rootB;

public:
    bool canFly = true;
    float flySpeed = 7.5f;
    float flyRotSpeed = 1;
    float flyDrag = 1.4f;

private:
    float groundTime = 0;

public:
    bool canRagdoll = true;
    float startRagTime = 0.4f;
    float endRagForce = 0.1f;
    bool startRagdoll = false;
    bool endRagdoll = false;
    bool useIdleFeetPlacement = true;

    bool Grounded() const { return grounded; }

    void start() override;
    // A reactivation of the object after set-up lifts the lockouts whose
    // routines its deactivation abandoned; disabling the component alone
    // leaves the routines running.
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void onAnimatorMove() override;
    void lateUpdate() override;
    void onAnimatorIK(int layer) override;
    void onTriggerEnter(host::Collider& other) override;
    void onTriggerExit(host::Collider& other) override;

    static void reflect(host::TypeBuilder<HeroCtrl>& t);

private:
    friend struct HeroCtrlAccess; // tests read and set the private state

    // Frame of every step (hero_ctrl.cpp).
    bool setUpDone = false;
    bool designerCanWallRun = true;
    bool routinesAbandoned = false;
    void sampleInput();
    void probeGround();
    void feedParameters();
    void dispatch();
    // Moves the body by root motion as a solid: stops at what it meets and
    // slides along it (hero_root_motion.cpp).
    void moveSolid(host::Vec3 delta);
    // Replaces the installed asset and enters `mode`; false (and nothing
    // changes) when the asset is empty.
    bool swapController(const host::AnimatorController* asset, BaseState mode, bool holster);

    // Base (hero_base.cpp) and double-tap evasion (hero_double_tap.cpp). The
    // turn and the landing timer are shared with Combat.
    void _Base();
    // Starts `gait` and stops the other two, or stops it when `playing`.
    void toggleGait(const char* gait, bool playing);
    void clearEvadeFlags();
    void clearWallRunFlags();
    void turn();
    void landingTimerGrounded();
    void landingTimerAirborne();
    host::Routine DoubleTap(float tapSpeed, float coolDown);
    host::Routine DoubleForward(float dTapSpeed, float coolDown);
    host::Routine DoubleBack(float dTapSpeed, float coolDown);
    host::Routine DoubleLeft(float dTapSpeed, float coolDown);
    host::Routine DoubleRight(float dTapSpeed, float coolDown);

    // Wall running (hero_wall_run.cpp).
    void WallGround();
    void WallRun();
    host::Routine WallRunCoolDown(float sec);

    // Weapons (hero_weapons.cpp) and Combat (hero_combat.cpp).
    host::Routine JustHolster();
    host::Routine DrawHolster(float sec, host::Ref<host::Renderer> on, host::Ref<host::Renderer> off);
    host::Routine NextWeapon();
    // The draw step of Base: the selected weapon to hand, then Combat.
    void DrawWeapon();
    void _Combat();

    // Climbing (hero_climb.cpp).
    void _Climb();
    void CheckClimb();
    void ClimbTo();
    void PullUp();
    void WallClimb();
    void EdgeClimb();
    void CornerLerp(float speed);
    void MatchP(float dist, float desiredDist, host::Vec3 positive, host::Vec3 negative);
    void ExitClimb();

    // Swimming and flying (hero_swim_fly.cpp).
    void _Swim();
    void Floating(float distToSurf, host::Vec3 liftVec);
    void _Fly();
    void TakeOff();
    void DiveRotation(float speed);
    // The camera's forward axis, which steers swimming and flying.
    host::Vec3 lookForward() const;

    // Ragdoll (hero_ragdoll.cpp) and inverse kinematics (hero_ik.cpp).
    void _PhysX();
    // Base's check on the previous step's snapshot: a long fall or a request.
    void RagdollStartCheck();
    void StartRagdoll();
    void EndRagdoll(int s);
    void MainRotationRagDoll(float f);
    // The bone the hero follows while limp: the root bone, or the first bone
    // body below it when the root has none; empty without either.
    host::Transform* ragdollLead() const;
    // The hero rides on the lead bone; a body at rest on the ground, or E, stands it up.
    void followRagdoll(host::Transform& lead);
    void FeetPlacementIK();
    void AimLookIK();
};
