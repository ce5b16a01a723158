/*
 * Moves the player in two loops. The frame update reads the input, sets stance, sprint, lean and
 * facing, and notes a jump request; the fixed update probes the ground and turns the stored axes
 * into a velocity for the rigid body. The two meet in the movement axes, the stance and sprint
 * flags, grounded, jumping and jumpRequested_. The frame update ends with the use ray, which
 * starts from the head height the stance has set.
 */
#include "kits/shooter_rig/first_person_controller.h"

#include "host/world.h"
#include "kits/shooter_rig/mouse_look.h"
#include "kits/shooter_npc/npc_registry.h"
#include "kits/shooter_rig/player_state.h"
#include "kits/shooter_rig/rig_input.h"
#include "kits/shooter_npc/shooter_npc.h"

#include <algorithm>

using host::Vec3;

namespace {
constexpr int kGroundLayer = 0;
constexpr int kNpcLayer = 13;
} // namespace

void FirstPersonController::reflect(host::TypeBuilder<FirstPersonController>& t) {
    t.field("mainObj", &FirstPersonController::mainObj)
        .field("capsule", &FirstPersonController::capsule)
        .field("leanObj", &FirstPersonController::leanObj)
        .field("leanCol", &FirstPersonController::leanCol)
        .field("mouseLook", &FirstPersonController::mouseLook)
        .field("walkSpeed", &FirstPersonController::walkSpeed)
        .field("sprintSpeed", &FirstPersonController::sprintSpeed)
        .field("crouchSpeed", &FirstPersonController::crouchSpeed)
        .field("proneSpeed", &FirstPersonController::proneSpeed)
        .field("jumpSpeed", &FirstPersonController::jumpSpeed)
        .field("groundAcceleration", &FirstPersonController::groundAcceleration)
        .field("airAcceleration", &FirstPersonController::airAcceleration)
        .field("standHeight", &FirstPersonController::standHeight)
        .field("crouchHeight", &FirstPersonController::crouchHeight)
        .field("proneHeight", &FirstPersonController::proneHeight)
        .field("groundCheckDistance", &FirstPersonController::groundCheckDistance)
        .field("groundMask", &FirstPersonController::groundMask)
        .field("leanDistance", &FirstPersonController::leanDistance)
        .field("leanSpeed", &FirstPersonController::leanSpeed)
        .field("useRange", &FirstPersonController::useRange)
        .field("useMask", &FirstPersonController::useMask)
        .field("headHeight", &FirstPersonController::headHeight)
        .field("standHeadHeight", &FirstPersonController::standHeadHeight)
        .field("crouchHeadHeight", &FirstPersonController::crouchHeadHeight)
        .field("proneHeadHeight", &FirstPersonController::proneHeadHeight)
        .field("headDampTime", &FirstPersonController::headDampTime)
        .field("grounded", &FirstPersonController::grounded)
        .field("jumping", &FirstPersonController::jumping)
        .field("sprinting", &FirstPersonController::sprinting)
        .field("crouched", &FirstPersonController::crouched)
        .field("prone", &FirstPersonController::prone)
        .field("swimming", &FirstPersonController::swimming)
        .field("moving", &FirstPersonController::moving)
        .field("fallingDistance", &FirstPersonController::fallingDistance)
        .field("leanAmt", &FirstPersonController::leanAmt)
        .field("leanPos", &FirstPersonController::leanPos)
        .field("strafeInput", &FirstPersonController::strafeInput)
        .field("forwardInput", &FirstPersonController::forwardInput)
        .field("useReticle", &FirstPersonController::useReticle);
}

host::CapsuleCollider* FirstPersonController::capsuleCollider() const {
    if (host::CapsuleCollider* c = capsule.get()) return c;
    return getComponent<host::CapsuleCollider>();
}

float FirstPersonController::capsuleHeight() const {
    const host::CapsuleCollider* c = capsuleCollider();
    return c ? c->height : standHeight;
}

RigInput* FirstPersonController::input() const { return getComponent<RigInput>(); }

void FirstPersonController::start() {
    if (!capsule) capsule = getComponent<host::CapsuleCollider>();
    // With rotation frozen, contacts cannot tip the capsule over; update sets the yaw itself.
    if (host::Rigidbody* body = getComponent<host::Rigidbody>()) body->setFreezeRotation(true);
    // A player who starts in the air at height -10 would otherwise count a drop of 10 from the
    // default top of 0.
    airTop_ = transform().position().y;
    headHeight = standHeadHeight;
}

float FirstPersonController::wantedSpeed() const {
    if (prone) return proneSpeed;
    if (crouched) return crouchSpeed;
    return sprinting ? sprintSpeed : walkSpeed;
}

// Crouch and prone are toggles, and setting one clears the other. Crouch wins when both are
// pressed in the same frame.
void FirstPersonController::updateStance(RigInput& in) {
    if (in.crouchPress()) {
        crouched = !crouched;
        prone = false;
    } else if (in.pronePress()) {
        prone = !prone;
        crouched = false;
    }
    // A jump from a crouch or from lying stands the player up as it leaves the ground.
    if (in.jumpPress() && (crouched || prone)) crouched = prone = false;
    const float height = prone ? proneHeight : crouched ? crouchHeight : standHeight;
    headHeight = prone ? proneHeadHeight : crouched ? crouchHeadHeight : standHeadHeight;
    if (host::CapsuleCollider* c = capsuleCollider()) {
        // A capsule cannot be shorter than its two round ends: with radius 0.4, the prone height
        // of 0.6 becomes 0.8.
        c->height = std::max(height, 2 * c->radius);
        // The centre at half the height keeps the feet at the origin, so a stance change moves the
        // top: height 1.2 puts the centre at 0.6.
        c->center = {c->center.x, c->height * 0.5f, c->center.z};
    }
}

void FirstPersonController::updateLean(RigInput& in, float dt) {
    // Holding both lean keys cancels out to 0, and sprinting or leaving the ground brings the
    // player upright.
    const float wanted = sprinting || !grounded
                             ? 0.0f
                             : (in.leanRightHold() ? 1.0f : 0.0f) - (in.leanLeftHold() ? 1.0f : 0.0f);
    // At leanSpeed 4 a full lean takes a quarter of a second, and a swing from full left to full
    // right half a second.
    leanAmt = host::moveTowards(leanAmt, wanted, leanSpeed * dt);
    leanPos = leanAmt * leanDistance;
    if (host::GameObject* lean = leanObj.get()) lean->transform().setLocalPosition({leanPos, headHeight, 0});
}

void FirstPersonController::update() {
    RigInput* in = input();
    if (!in) return;
    const float dt = world().time().deltaTime();
    strafeInput = in->moveX();
    forwardInput = in->moveY();
    // Stance comes first because the sprint test, the lean object's height and the use ray's eye
    // all read what it sets.
    updateStance(*in);
    const PlayerState* state = getComponent<PlayerState>();
    const bool aiming = state && state->zoomed;
    // Sprint needs forward input and ends in the air, where the wanted speed drops to walkSpeed.
    // Since airAcceleration is small, a jump at 7 takes about half a second to slow to 4.
    sprinting = in->sprintHold() && forwardInput > 0 && grounded && !crouched && !prone && !aiming;
    // The press is seen in a frame, but velocity changes in the fixed step, which need not run in
    // that frame; the flag carries it over. Testing jumping stops a second jump while the probe
    // still reaches the ground just after take-off.
    if (in->jumpPress() && grounded && !jumping) jumpRequested_ = true;
    updateLean(*in, dt);
    // The body takes the look's yaw without its recoil. During an idle orbit it keeps its facing,
    // so the camera can circle a standing player.
    if (const MouseLook* look = mouseLook.get(); look && !look->idleOrbit)
        transform().setRotation(host::Quat::euler(0, look->rotationX, 0));
    castUseRay(*in);
}

bool FirstPersonController::probeGround() {
    const host::CapsuleCollider* c = capsuleCollider();
    const float radius = c ? c->radius : 0.5f;
    // Both probes start inside the capsule, which queries skip.
    const Vec3 origin = transform().position() + Vec3::up() * radius;
    host::Physics& physics = world().physics();
    host::RaycastHit hit;
    // The ray starts one radius above the feet, so that radius is added to its length: with radius
    // 0.5 it runs 0.65 and ends 0.15 below them.
    if (physics.raycast(origin, Vec3::down(), hit, radius + groundCheckDistance, groundMask,
                        host::QueryTriggers::Ignore))
        return true;
    // Off the middle of the ground (on an edge or a step) a sphere a little narrower than the
    // capsule finds it; only then, as it costs far more than the ray.
    const float probe = radius * 0.9f;
    // The smaller sphere's bottom starts slightly above the feet, and the cast adds that gap to
    // reach as deep as the ray: radius 0.5 gives a sphere of 0.45, a gap of 0.05 and a cast of
    // 0.2.
    return physics.sphereCast(origin, probe, Vec3::down(), hit, radius - probe + groundCheckDistance,
                              groundMask, host::QueryTriggers::Ignore);
}

void FirstPersonController::fixedUpdate() {
    host::Rigidbody* body = getComponent<host::Rigidbody>();
    if (!body) return;
    const float dt = world().time().deltaTime();
    Vec3 v = body->velocity();
    grounded = probeGround();
    const float y = transform().position().y;
    // Being near the ground is not enough to have landed. In the first steps of a jump the probe
    // can still hit, and the upward speed keeps the jumping flag from being cleared.
    if (grounded && v.y <= 0.1f) {
        jumping = false;
        fallingDistance = 0;
        airTop_ = y;
    } else {
        // The fall counts from the highest point, not from the take-off: leaving the ground at 0,
        // peaking at 1.2 and now at -2 gives 3.2.
        airTop_ = std::max(airTop_, y);
        fallingDistance = airTop_ - y;
    }

    Vec3 wish = transform().right() * strafeInput + transform().forward() * forwardInput;
    wish.y = 0;
    // Both axes at 1 would give a length of 1.41 and a faster diagonal. Shorter input is left as
    // it is, so a half-pushed axis still walks slowly.
    if (wish.sqrMagnitude() > 1) wish = wish.normalized();
    wish = wish * wantedSpeed();
    const Vec3 flat{v.x, 0, v.z};
    // Only the horizontal part is steered; the vertical speed stays with gravity and jumps. In a
    // step of 0.02 s the change is at most 0.8 on the ground and 0.12 in the air.
    const Vec3 next = host::moveTowards(flat, wish, (grounded ? groundAcceleration : airAcceleration) * dt);
    v = {next.x, v.y, next.z};
    if (jumpRequested_) {
        if (grounded) {
            // The vertical speed is replaced, not added to, so a small bounce or sink does not
            // change the take-off.
            v.y = jumpSpeed;
            jumping = true;
        }
        // The request is dropped even when the ground has gone since the press, so it cannot fire
        // later on landing.
        jumpRequested_ = false;
    }
    body->setVelocity(v);
    // Needs input as well as a speed above 0.1 (0.01 is its square), so sliding to a stop does not
    // count.
    moving = grounded && wish.sqrMagnitude() > 0 && next.sqrMagnitude() > 0.01f;
}

void FirstPersonController::castUseRay(RigInput& in) {
    // Cleared before the early returns, so a ray that meets nothing usable leaves the reticle off.
    useReticle = false;
    if (!view_)
        if (host::GameObject* camera = world().findWithTag("MainCamera")) view_ = &camera->transform();
    const host::Transform* view = view_.get();
    if (!view) return;
    // The ray takes its direction from the camera but starts at the player's head, so useRange is
    // measured from the player even when the camera stands behind.
    const Vec3 eye = transform().position() + Vec3::up() * headHeight;
    host::RaycastHit hit;
    if (!world().physics().raycast(eye, view->forward(), hit, useRange, useMask, host::QueryTriggers::Ignore))
        return;
    host::GameObject* used = hit.gameObject.get();
    if (!used) return;
    if (used->layer() == kNpcLayer) {
        // The struck collider may sit on a child object, so the NPC is looked for up the
        // hierarchy.
        ShooterNpc* npc = used->getComponentInParent<ShooterNpc>();
        if (!npc || !npc->alive() || npc->factionNum != 1 || !npc->followOnUse) return;
        useReticle = true;
        if (in.usePress()) npc->CommandNPC();
    } else if (used->layer() == kGroundLayer && in.usePress()) {
        if (host::GameObject* manager = world().find("NPC Manager"))
            if (NpcRegistry* registry = manager->getComponent<NpcRegistry>())
                registry->moveFollowers(hit.point);
    }
}

TRIFORM_COMPONENT(FirstPersonController)
