/*
 * Runs the rig camera's frame: start() gathers the rig's components, then lateUpdate() settles
 * which view is wanted, moves the follow point and hands over to one of two view steps. follow()
 * leaves its result in camPos, which both steps build on, so it has to run first.
 * thirdPersonActive says which view is wanted, while tpState records that the third-person step
 * has set itself up; when the two differ, the step that runs next knows it must take over.
 * landingDip() comes last and passes the gun's dip to the sights component.
 */
#include "camera/camera_control.h"

#include "host/log.h"
#include "host/world.h"
#include "kits/shooter_rig/cam_and_weapon_anims.h"
#include "kits/shooter_rig/first_person_controller.h"
#include "kits/shooter_rig/gun_sway.h"
#include "kits/shooter_rig/mouse_look.h"
#include "kits/shooter_rig/player_state.h"
#include "kits/shooter_rig/player_weapon.h"
#include "kits/shooter_rig/player_weapons.h"
#include "kits/shooter_rig/rig_input.h"
#include "kits/shooter_rig/sights_and_bob.h"
#include "kits/shooter_rig/third_person_body.h"
#include "kits/shooter_rig/world_recenter.h"

#include <algorithm>
#include <cmath>

// Registers the members under their own names. `hit`, smoothDt_ and loadedTime_ are left out: they
// are working state of the running camera.
void CameraControl::reflect(host::TypeBuilder<CameraControl>& t) {
    t.field("gun", &CameraControl::gun)
        .field("playerObj", &CameraControl::playerObj)
        .field("weaponObj", &CameraControl::weaponObj)
        .field("myTransform", &CameraControl::myTransform)
        .field("FPSWalkerComponent", &CameraControl::FPSWalkerComponent)
        .field("IronsightsComponent", &CameraControl::IronsightsComponent)
        .field("MouseLookComponent", &CameraControl::MouseLookComponent)
        .field("WorldRecenterComponent", &CameraControl::WorldRecenterComponent)
        .field("FPSPlayerComponent", &CameraControl::FPSPlayerComponent)
        .field("InputComponent", &CameraControl::InputComponent)
        .field("GunSwayComponent", &CameraControl::GunSwayComponent)
        .field("CamAndWeapAnimsComponent", &CameraControl::CamAndWeapAnimsComponent)
        .field("AnimationComponent", &CameraControl::AnimationComponent)
        .field("AnimatorComponent", &CameraControl::AnimatorComponent)
        .field("PlayerWeaponsComponent", &CameraControl::PlayerWeaponsComponent)
        .field("CurrentWeaponBehaviorComponent", &CameraControl::CurrentWeaponBehaviorComponent)
        .field("PlayerCharacterObj", &CameraControl::PlayerCharacterObj)
        .field("PlayerCharacterComponent", &CameraControl::PlayerCharacterComponent)
        .field("constantLooking", &CameraControl::constantLooking)
        .field("CameraAnglesAnim", &CameraControl::CameraAnglesAnim)
        .field("bobAngles", &CameraControl::bobAngles)
        .field("tempCamAngles", &CameraControl::tempCamAngles)
        .field("deltaAmt", &CameraControl::deltaAmt)
        .field("returnSpeedAmt", &CameraControl::returnSpeedAmt)
        .field("landState", &CameraControl::landState)
        .field("landStartTime", &CameraControl::landStartTime)
        .field("landTime", &CameraControl::landTime)
        .field("landAmt", &CameraControl::landAmt)
        .field("landValue", &CameraControl::landValue)
        .field("gunDown", &CameraControl::gunDown)
        .field("dampOriginX", &CameraControl::dampOriginX)
        .field("dampOriginY", &CameraControl::dampOriginY)
        .field("allowThirdPerson", &CameraControl::allowThirdPerson)
        .field("allowFirstPerson", &CameraControl::allowFirstPerson)
        .field("thirdPersonActive", &CameraControl::thirdPersonActive)
        .field("dampVel", &CameraControl::dampVel)
        .field("camSmoothSpeed", &CameraControl::camSmoothSpeed)
        .field("lerpSpeedAmt", &CameraControl::lerpSpeedAmt)
        .field("playerObjTransform", &CameraControl::playerObjTransform)
        .field("mainCameraTransform", &CameraControl::mainCameraTransform)
        .field("movingTime", &CameraControl::movingTime)
        .field("targetPos", &CameraControl::targetPos)
        .field("targetPos2", &CameraControl::targetPos2)
        .field("camPos", &CameraControl::camPos)
        .field("tempLerpPos", &CameraControl::tempLerpPos)
        .field("rollAmt", &CameraControl::rollAmt)
        .field("lookRollAmt", &CameraControl::lookRollAmt)
        .field("horizontalRotateSpeed", &CameraControl::horizontalRotateSpeed)
        .field("verticalRotateSpeed", &CameraControl::verticalRotateSpeed)
        .field("offset", &CameraControl::offset)
        .field("offsetAmt", &CameraControl::offsetAmt)
        .field("minZoom", &CameraControl::minZoom)
        .field("maxZoom", &CameraControl::maxZoom)
        .field("vertical", &CameraControl::vertical)
        .field("horizontal", &CameraControl::horizontal)
        .field("verticalMin", &CameraControl::verticalMin)
        .field("verticalMax", &CameraControl::verticalMax)
        .field("angleState", &CameraControl::angleState)
        .field("tpState", &CameraControl::tpState)
        .field("tpPressTime", &CameraControl::tpPressTime)
        .field("tpPressState", &CameraControl::tpPressState)
        .field("rotating", &CameraControl::rotating)
        .field("idleRotating", &CameraControl::idleRotating)
        .field("rotated", &CameraControl::rotated)
        .field("zoomDistance", &CameraControl::zoomDistance)
        .field("previousZoomDist", &CameraControl::previousZoomDist)
        .field("zoomState", &CameraControl::zoomState)
        .field("sphereSizeTpCol", &CameraControl::sphereSizeTpCol)
        .field("rayTestPadding", &CameraControl::rayTestPadding)
        .field("smoothedDistance", &CameraControl::smoothedDistance)
        .field("targetDistance", &CameraControl::targetDistance)
        .field("currentDistance", &CameraControl::currentDistance)
        .field("direction", &CameraControl::direction)
        .field("camRotation", &CameraControl::camRotation)
        .field("tpSwitching", &CameraControl::tpSwitching)
        .field("tpScopeState", &CameraControl::tpScopeState)
        .field("fpZoomHeadHeight", &CameraControl::fpZoomHeadHeight)
        .field("tpModeSwitchZoomDist", &CameraControl::tpModeSwitchZoomDist)
        .field("distanceVelocity", &CameraControl::distanceVelocity)
        .field("dampVelocity", &CameraControl::dampVelocity)
        .field("dampOrg", &CameraControl::dampOrg)
        .field("stancePos", &CameraControl::stancePos)
        .field("stancePosAmt", &CameraControl::stancePosAmt)
        .field("viewUnderwater", &CameraControl::viewUnderwater)
        .field("clipMask", &CameraControl::clipMask);
}

// The remainder is taken before the clamp, so whole turns drop out first: 450 with limits -25 and
// 85 becomes 90, then 85, and -380 becomes -20.
float CameraControl::ClampAngle(float angle, float min, float max) {
    return host::clamp(std::fmod(angle, 360.0f), min, max);
}

float CameraControl::AdjustLineOfSight(Vec3 target, Vec3 dir) {
    host::RaycastHit first;
    // Trigger volumes never block the view.
    if (!world().physics().sphereCast(target, sphereSizeTpCol, dir.normalized(), first, zoomDistance,
                                      clipMask, host::QueryTriggers::Ignore))
        return 0;
    const host::GameObject* blocker = first.gameObject.get();
    // A hit on an object with either tag counts as a clear line, so the view is not pulled in for
    // it.
    if (blocker && (blocker->compareTag("Usable") || blocker->compareTag("NoHitMark"))) return 0;
    return first.distance - zoomDistance + rayTestPadding;
}

// Stamps such as landStartTime and tpPressTime come from here, so they are compared with a time of
// the same float precision.
float CameraControl::now() const { return static_cast<float>(world().time().time()); }

bool CameraControl::aiming() const { return FPSPlayerComponent && FPSPlayerComponent->zoomed; }

// The order matters: the player leads to its state, the state to the weapon object, and the weapon
// object to the gun sway and the weapons. A missing link leaves the later references as they were,
// and wired() reports it at the end.
void CameraControl::start() {
    myTransform = &transform();
    host::GameObject* player = playerObj.get();
    if (player) playerObjTransform = &player->transform();
    if (host::GameObject* camera = world().findWithTag("MainCamera"))
        mainCameraTransform = &camera->transform();
    if (player) FPSPlayerComponent = player->getComponent<PlayerState>();
    if (FPSPlayerComponent) weaponObj = FPSPlayerComponent->weaponObj;
    // The mouse look and the camera animations sit on the parent, so a camera without one leaves
    // both lookups undone.
    host::GameObject* pivot = transform().parent() ? &transform().parent()->gameObject() : nullptr;
    if (pivot) MouseLookComponent = pivot->getComponent<MouseLook>();
    if (weaponObj) GunSwayComponent = weaponObj->getComponent<GunSway>();
    if (player) {
        FPSWalkerComponent = player->getComponent<FirstPersonController>();
        IronsightsComponent = player->getComponent<SightsAndBob>();
    }
    if (pivot) CamAndWeapAnimsComponent = pivot->getComponent<CamAndWeaponAnims>();
    if (weaponObj) PlayerWeaponsComponent = weaponObj->getComponent<PlayerWeapons>();
    if (player) {
        InputComponent = player->getComponent<RigInput>();
        WorldRecenterComponent = player->getComponent<WorldRecenter>();
    }
    AnimatorComponent = getComponent<host::Animator>();
    // offsetAmt is the live shoulder offset. It leaves `offset` during a switch to first person
    // and eases back to it in third person.
    offsetAmt = offset;
    currentDistance = 0;
    zoomDistance = 0;
    // firstPersonStep levels the view faster during the first second after this time.
    loadedTime_ = now();
    if (!wired())
        host::logError("CameraControl on " + gameObject().name() +
                       ": the player rig is incomplete (player object, its state, controller, sights, input, "
                       "weapon object with weapons and gun sway, a pivot with mouse look and animations, a "
                       "main camera); the camera stays where it is");
}

// Names what the frame steps dereference without a check of their own. The main camera needs a
// parent because both view steps move that pivot. The recenter component, the animator, the
// current weapon and the player's body may be absent, and are tested where they are used.
bool CameraControl::wired() const {
    return playerObjTransform && mainCameraTransform && mainCameraTransform->parent() && FPSPlayerComponent &&
           weaponObj && MouseLookComponent && GunSwayComponent && FPSWalkerComponent && IronsightsComponent &&
           CamAndWeapAnimsComponent && PlayerWeaponsComponent && InputComponent;
}

void CameraControl::lateUpdate() {
    if (!wired()) return;
    const host::Time& time = world().time();
    const float dt = time.deltaTime();
    // A running average that moves a fifth of the way to each new frame time, so one slow frame
    // does not jerk the smoothing: from 0.016, a frame of 0.1 gives 0.0328. The first positive
    // frame time is taken as it is.
    smoothDt_ = smoothDt_ > 0 ? smoothDt_ + (dt - smoothDt_) * 0.2f : dt;
    // A paused game skips the view steps; thirdPersonStep divides by the time scale, so it must
    // not run at zero.
    if (time.timeScale() > 0 && dt > 0 && smoothDt_ > 0 && time.time() > 0) {
        // Fetched before scopeView, zoom and playerActs read it this frame.
        CurrentWeaponBehaviorComponent = PlayerWeaponsComponent->currentWeapon();
        // toggleView and scopeView can both change thirdPersonActive, so they run before follow,
        // which places camPos differently for each view.
        if (allowThirdPerson) toggleView(dt);
        scopeView();
        // firstPersonStep adds CameraAnglesAnim to the view angles on each frame it runs, so a
        // leftover value would keep turning the view after the animation has ended.
        if (host::Animator* animator = AnimatorComponent.get())
            if (animator->currentState(0).normalizedTime > 0.99f) CameraAnglesAnim = Vec3::zero();
        // Following uses the averaged frame time, but the stance blend inside it uses the raw one.
        follow(dt, smoothDt_);
        if (thirdPersonActive)
            thirdPersonStep(smoothDt_);
        else
            firstPersonStep(dt);
    }
    landingDip(dt);
}

// Computes camPos from the smoothed player position. Head height is smoothed apart from it, so
// crouching and walking each keep their own damping time.
void CameraControl::follow(float dt, float smoothDt) {
    const host::Transform& player = *playerObjTransform;
    const FirstPersonController& walker = *FPSWalkerComponent;
    const float t = now();
    targetPos = player.position();
    // Leaning shifts the follow point sideways in first person only.
    if (!thirdPersonActive) targetPos += player.right() * walker.leanPos;

    if (WorldRecenterComponent &&
        t < WorldRecenterComponent->recenterTime + 0.1f * world().time().timeScale()) {
        // Shortly after a recenter the smoothed point is put on the player, so the camera does not
        // trail across the jump.
        tempLerpPos = player.position();
    } else if (t < movingTime + 0.75f) {
        // Zero smoothing time keeps the camera tight on the player for 0.75 s after movingTime.
        // landingDip mutes the gun's jump over the same span.
        lerpSpeedAmt = 0;
    } else {
        const host::Transform* main = walker.mainObj ? &walker.mainObj->transform() : nullptr;
        // Full smoothing needs the player directly below mainObj, or at the root when
        // removePrefabRoot is set. Any other parent gets the short time of 0.01. The value changes
        // by at most 1 per second, so going from 0 to 0.075 takes 0.075 s.
        const bool normalHierarchy =
            (main && player.parent() == main) || (FPSPlayerComponent->removePrefabRoot && !player.parent());
        lerpSpeedAmt = host::moveTowards(lerpSpeedAmt, normalHierarchy ? camSmoothSpeed : 0.01f, dt);
    }
    tempLerpPos = host::smoothDamp(tempLerpPos, targetPos, dampVel, lerpSpeedAmt, smoothDt);
    dampOrg = host::smoothDamp(dampOrg, walker.headHeight, dampVelocity, walker.headDampTime, smoothDt);

    // The stance offset is a share of the shoulder height: for 0.4 it is 0.2 when crouched and
    // moving, -0.28 when prone and -0.12 when aiming while swimming. The first match wins.
    const float y = offsetAmt.y;
    if (walker.crouched && walker.moving)
        stancePos = y * 0.5f;
    else if (walker.prone)
        stancePos = y * -0.7f;
    else if (walker.swimming && aiming())
        stancePos = y * -0.3f;
    else
        stancePos = 0;
    // Blended in both views though only third person adds it, so the value is current when the
    // view switches.
    stancePosAmt = host::lerp(stancePosAmt, stancePos, dt * 4);

    if (thirdPersonActive) {
        // Head height is left out here because placeOrbit adds offsetAmt.y itself.
        camPos = tempLerpPos + player.up() * stancePosAmt;
    } else {
        const Vec3 anim = CamAndWeapAnimsComponent->camPosAnim;
        const Vec3 bob = IronsightsComponent->bobPosAmt;
        // The bob amounts scale the animation, so a bob of zero removes its movement and leaves
        // the plain head position.
        camPos = tempLerpPos + player.right() * (anim.x * bob.x) + Vec3{0, dampOrg + anim.y * bob.y, 0};
    }
}

// Dips the gun over landTime and brings it back. landState makes one landing start one dip: it is
// set on touching down and cleared by a jump or a fall of 1.25 or more, once the running dip is
// over.
void CameraControl::landingDip(float dt) {
    if (!wired()) return;
    const FirstPersonController& walker = *FPSWalkerComponent;
    const float t = now();
    if (walker.fallingDistance < 1.25f && !walker.jumping) {
        if (!landState) {
            landStartTime = t;
            landState = true;
        }
    } else if (landState && t > landStartTime + landTime) {
        landState = false;
    }
    // The value falls in the first half and rises in the second. With landAmt 1 and landTime 0.35
    // it reaches about -0.175 and returns to about 0. Steps are capped at 0.1, so a long frame
    // cannot throw the gun far.
    if (t < landStartTime + landTime) {
        const float step = std::min(0.1f, dt);
        landValue += t < landStartTime + landTime * 0.5f ? -landAmt * step : landAmt * step;
    } else {
        // Clears what uneven frame times leave over from the two halves.
        landValue = 0;
    }
    // At the lowest point above, this gives about -0.053 from the hip and -0.018 when aiming.
    gunDown = landValue * (aiming() ? 0.1f : 0.3f);
    IronsightsComponent->gunJumpAmt = t > movingTime + 0.75f ? gunDown : 0.0f;
}

TRIFORM_COMPONENT(CameraControl)
