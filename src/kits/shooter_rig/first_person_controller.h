#pragma once
// The shooter kit's first-person controller, on the player object with its
// rigid body and capsule: walks, sprints, crouches, goes prone and leans
// under the rig's input, jumps, measures how far it falls, and casts the use
// ray from the main camera every frame. The ray meets NPCs on layer 13 (using
// a friendly one that may follow toggles it through `CommandNPC`) and the
// ground on layer 0 (using a point sends the following NPCs there through
// the registry's follow-move command).
//
// The lean object sits at head height and slides sideways with leaning; NPCs
// aim at it, and its collider is what their sight rays meet of the player's
// head.
//
// The player rig: on the player object (tag "Player", layer 20, with a Rigidbody and a CapsuleCollider)
// RigInput (the rig's buttons and axes by name, read when asked, so hook order does not matter), PlayerState
// (aiming, weapon object, hit points that NPC shots take through ApplyDamage), FirstPersonController (walk
// 4, sprint 7, crouch 2, prone 1, jump, falling distance from the top of the fall, lean and the lean object
// at head height with its trigger collider, the use ray) and SightsAndBob; on the camera pivot, the main
// camera's parent, MouseLook and CamAndWeaponAnims; on the main camera CameraControl; below it the weapon
// object with GunSway and PlayerWeapons, whose PlayerWeapons fire hit-scan rays from the camera into
// NpcHealth and stamp lastShotTime for NPCs' hearing unless silentShots. Layers: player 20 (seen by NPC
// sight rays, passed by the player's own shots on 0/10/11/13 and use ray on 0/13), NPCs 13, ground and walls
// 0. Controls (content/input.json): move W A S D, look "Mouse X"/"Mouse Y", fire "Fire1" (mouse 0), aim
// "Fire2" (mouse 1), "Use" E, "Toggle Camera" T (a tap switches views, a hold orbits and zooms with "Mouse
// Scroll Wheel"), Space jump, "Sprint" Left Shift, "Crouch" C, "Prone" X, "Lean Left"/"Lean Right" Q/R. A
// minimal rig tree: Rig > Player (> Lean) and Camera Pivot > Main Camera > Weapons > Rifle (see
// tests/camera/rig_fixture.h). A camera whose rig is incomplete logs one error and stays put; at 0 hit
// points the rig's input locks. The ground probe is a ray down the capsule's middle, and a slightly narrower
// sphere only when the ray misses: a sphere cast from inside the capsule costs Bullet a penetration test,
// some 50 microseconds a step (bench/rig_bench).
#include "host/physics.h"
#include "host/reflect.h"
#include "host/transform.h"

class MouseLook;
class RigInput;

class FirstPersonController : public host::Component {
public:
    // The rig's root: the player object's parent while the rig is in its normal hierarchy.
    host::Ref<host::GameObject> mainObj;
    // The player's capsule; the one on this object when unset.
    host::Ref<host::CapsuleCollider> capsule;
    host::Ref<host::GameObject> leanObj;
    host::Ref<host::Collider> leanCol;
    // The view whose yaw turns the player.
    host::Ref<MouseLook> mouseLook;

    float walkSpeed = 4;
    float sprintSpeed = 7;
    float crouchSpeed = 2;
    float proneSpeed = 1;
    float jumpSpeed = 5;
    // Speed gained or lost per second on the ground, and in the air.
    float groundAcceleration = 40;
    float airAcceleration = 6;
    // The capsule's height in each stance; its bottom stays at the object's origin.
    float standHeight = 2;
    float crouchHeight = 1.2f;
    float proneHeight = 0.6f;
    // How far below the capsule's bottom the ground still counts as under the player.
    float groundCheckDistance = 0.15f;
    int groundMask = host::kAllLayers;
    // Sideways reach of a full lean, and how fast a lean comes and goes (fraction per second).
    float leanDistance = 0.6f;
    float leanSpeed = 4;
    float useRange = 2.5f;
    // Layers 0 (ground) and 13 (NPCs).
    int useMask = (1 << 0) | (1 << 13);

    // Head height above the object's origin, eased by the camera over `headDampTime`.
    float headHeight = 1.6f;
    float standHeadHeight = 1.6f;
    float crouchHeadHeight = 0.95f;
    float proneHeadHeight = 0.4f;
    float headDampTime = 0.1f;

    bool grounded = false;
    bool jumping = false;
    bool sprinting = false;
    bool crouched = false;
    bool prone = false;
    bool swimming = false;
    // Moving under input on the ground this frame.
    bool moving = false;
    // Drop since the top of the current time in the air; 0 on the ground.
    float fallingDistance = 0;
    // -1 full lean left .. 1 full lean right, and the sideways offset it gives.
    float leanAmt = 0;
    float leanPos = 0;
    // The movement axes of this frame, x sideways.
    float strafeInput = 0;
    float forwardInput = 0;
    // The use ray meets an NPC the player may command.
    bool useReticle = false;

    host::CapsuleCollider* capsuleCollider() const;
    float capsuleHeight() const;

    void start() override;
    void update() override;
    void fixedUpdate() override;

    static void reflect(host::TypeBuilder<FirstPersonController>& t);

private:
    RigInput* input() const;
    float wantedSpeed() const;
    void updateStance(RigInput& in);
    void updateLean(RigInput& in, float dt);
    void castUseRay(RigInput& in);
    bool probeGround();

    // The main camera, found once; the use ray follows its view.
    host::Ref<host::Transform> view_;
    float airTop_ = 0;
    bool jumpRequested_ = false;
};
