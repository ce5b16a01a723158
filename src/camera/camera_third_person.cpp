// The view toggle and the third-person orbit of the rig camera.
#include "camera/camera_control.h"

#include "host/world.h"
#include "kits/shooter_rig/first_person_controller.h"
#include "kits/shooter_rig/gun_sway.h"
#include "kits/shooter_rig/mouse_look.h"
#include "kits/shooter_rig/player_state.h"
#include "kits/shooter_rig/player_weapon.h"
#include "kits/shooter_rig/player_weapons.h"
#include "kits/shooter_rig/rig_input.h"
#include "kits/shooter_rig/sights_and_bob.h"
#include "kits/shooter_rig/third_person_body.h"

#include <algorithm>

// From first person the press itself switches the view, and tpPressState is set at once so that
// its release is not taken for a tap as well. From third person the press only arms the tap, and
// the release decides.
void CameraControl::toggleView(float dt) {
    const RigInput& in = *InputComponent;
    const float t = now();
    if (in.toggleCameraPress()) {
        tpPressTime = t;
        tpPressState = false;
        if (!thirdPersonActive) {
            thirdPersonActive = true;
            tpPressState = true;
        }
    }
    if (in.toggleCameraHold()) {
        // Holding for more than 0.2 s starts the free orbit, unless the player is aiming. The
        // release handling below waits until the button is up.
        if (t - tpPressTime > 0.2f && !aiming()) rotating = true;
        return;
    }
    // A release within 30 frames of the press is a tap.
    if (t < tpPressTime + 30 * dt && !tpPressState) {
        // Leaving third person only starts the move inwards here; thirdPersonStep clears
        // thirdPersonActive when the camera arrives.
        if (!thirdPersonActive)
            thirdPersonActive = true;
        else if (allowFirstPerson && !tpSwitching)
            tpSwitching = true;
    }
    rotating = false;
    if (idleRotating) rotated = false;
    tpPressState = true;
}

// Weapons with aimInFirstPerson leave third person while aiming. tpScopeState remembers that
// aiming caused the change, so a player who was already in first person is not moved out of it
// afterwards.
void CameraControl::scopeView() {
    const PlayerWeapon* weapon = CurrentWeaponBehaviorComponent.get();
    if (!weapon || !weapon->aimInFirstPerson) {
        tpScopeState = false;
        return;
    }
    if (aiming() && thirdPersonActive) {
        // Waits until a newly drawn weapon is ready.
        if (now() > PlayerWeaponsComponent->switchTime + weapon->readyTime) {
            tpScopeState = true;
            thirdPersonActive = false;
        }
    } else if (tpScopeState && !aiming()) {
        thirdPersonActive = true;
        tpScopeState = false;
    }
}

// Eases angles and distance, then lets placeOrbit set the transforms. The final distance is
// smoothedDistance, the wanted zoom, plus currentDistance, the correction for blocked views.
void CameraControl::thirdPersonStep(float smoothDt) {
    MouseLook& look = *MouseLookComponent;
    host::Transform& pivot = *mainCameraTransform->parent();
    const host::Transform& player = *playerObjTransform;
    const float t = now();
    // The first frame in this view starts from the pivot's present rotation and close to the head,
    // so the camera glides out: smoothedDistance begins at 0.45, or 0.3 when sprinting, and heads
    // for 6.5 with the default zoom limits.
    if (!tpState) {
        look.playerMovedTime = t;
        look.rotationX = pivot.eulerAngles().y;
        camRotation = pivot.rotation();
        currentDistance = 0;
        smoothedDistance = tpModeSwitchZoomDist - (FPSWalkerComponent->sprinting ? 0.35f : 0.2f);
        zoomDistance = 0.65f * maxZoom;
        // firstPersonStep enables the sway again when it takes over.
        GunSwayComponent->setEnabled(false);
        tpState = true;
    }
    weaponObj->transform().setRotation(mainCameraTransform->rotation());
    look.thirdPerson = true;

    horizontal = look.rotationX;
    vertical = look.rotationY + look.recoilY;
    vertical = ClampAngle(vertical, verticalMin, verticalMax);
    horizontal = ClampAngle(horizontal, -360, 360);

    smoothedDistance = host::lerp(smoothedDistance, zoomDistance, smoothDt * 9);
    targetPos2 = camPos + player.up() * (offsetAmt.y * 1.25f);
    // At 60 frames a second and normal speed this turns 0.35 of the remaining way per frame.
    // Dividing by the time scale makes up for the shorter steps of slow motion.
    camRotation = host::slerp(camRotation, Quat::euler(-vertical, horizontal, 0),
                              smoothDt * 0.35f * 60 / world().time().timeScale());
    // The sideways term keeps the camera about offsetAmt.x beside the line of sight at any distance.
    if (smoothedDistance != 0)
        direction = camRotation * (Vec3::back() - Vec3::right() * (offsetAmt.x / smoothedDistance));

    // Switching to first person draws the camera in to head height without a line-of-sight test.
    // With the default 0.65 it is finished once smoothedDistance drops below 0.85.
    if (tpSwitching) {
        offsetAmt.x = host::lerp(offsetAmt.x, 0.0f, smoothDt * 6);
        offsetAmt.y = host::lerp(offsetAmt.y, fpZoomHeadHeight, smoothDt * 6);
        zoomDistance = tpModeSwitchZoomDist;
        currentDistance = host::smoothDamp(currentDistance, 0.0f, distanceVelocity, 0.075f, smoothDt);
        if (smoothedDistance < tpModeSwitchZoomDist + 0.2f) {
            currentDistance = smoothedDistance = targetDistance = zoomDistance = 0;
            if (ThirdPersonBody* body = PlayerCharacterComponent.get()) body->enteredFirstPerson(t);
            targetPos2 = camPos + player.up() * (offsetAmt.y * 0.5f * FPSWalkerComponent->capsuleHeight());
            // tpState stays set, which tells firstPersonStep on the next frame to take over the
            // angles.
            thirdPersonActive = false;
            tpSwitching = false;
        }
    } else {
        // Carrying on the hit at 4 with zoom 6.5: the target is -3, so currentDistance is held to
        // -2.5 at most. Once smoothedDistance has reached 6.5 the camera stands no farther than 4,
        // then eases to 3.5.
        targetDistance = AdjustLineOfSight(targetPos2, direction);
        // In at once, out smoothly.
        currentDistance =
            std::min(targetDistance + 0.5f,
                     host::smoothDamp(currentDistance, targetDistance, distanceVelocity, 0.15f, smoothDt));
        // Brings back the shoulder offset that a switch to first person had eased away.
        offsetAmt = {host::lerp(offsetAmt.x, offset.x, smoothDt * 6),
                     host::lerp(offsetAmt.y, offset.y, smoothDt * 6)};
        zoom();
    }

    placeOrbit();
    if (!FPSWalkerComponent->moving) IronsightsComponent->side = IronsightsComponent->raise = 0;
}

// Sets the wanted distance only; smoothedDistance follows it. The distance before aiming is saved
// once, on the first aiming frame, or minZoom would overwrite it.
void CameraControl::zoom() {
    const PlayerWeapon* weapon = CurrentWeaponBehaviorComponent.get();
    if (aiming()) {
        if (!zoomState) {
            previousZoomDist = zoomDistance;
            zoomState = true;
        }
        if (weapon && now() > PlayerWeaponsComponent->switchTime + weapon->readyTime &&
            weapon->meleeSwingDelay == 0)
            zoomDistance = minZoom;
        return;
    }
    if (zoomState) {
        zoomDistance = previousZoomDist;
        zoomState = false;
    }
    // The wheel acts only during the free orbit: from 6.5, an input of 0.1 gives 6.0, within
    // minZoom and maxZoom.
    if (rotating) zoomDistance = host::clamp(zoomDistance - 5 * InputComponent->zoom(), minZoom, maxZoom);
}

// Tells placeOrbit to turn the pivot with the view. A shot counts for 0.1 s after releaseTime.
bool CameraControl::playerActs() const {
    const RigInput& in = *InputComponent;
    const PlayerWeapon* weapon = CurrentWeaponBehaviorComponent.get();
    return in.moveX() != 0 || in.moveY() != 0 || in.fireHold() || in.grenadeHold() || in.meleePress() ||
           (weapon && now() - weapon->releaseTime < 0.1f) || PlayerWeaponsComponent->offhandThrowActive ||
           constantLooking || aiming();
}

// While the player acts, the pivot carries the camera; otherwise the camera turns alone and the
// pivot keeps its heading. angleState marks the first case, so the changeover work is done once
// each way.
void CameraControl::placeOrbit() {
    MouseLook& look = *MouseLookComponent;
    host::Transform& camera = *mainCameraTransform;
    host::Transform& pivot = *camera.parent();
    const RigInput& in = *InputComponent;
    host::Transform* placed = nullptr;
    if (!rotating && playerActs()) {
        if (!angleState) {
            // After moving during a free orbit, the look yaw returns to the pivot's heading.
            if (rotated) {
                look.rotationX = pivot.eulerAngles().y;
                rotated = false;
            }
            // Undoes the camera's own orbit placement, so that it sits exactly on the pivot again.
            camera.setLocalPosition(Vec3::zero());
            camera.setLocalRotation(Quat::identity());
            angleState = true;
        }
        idleRotating = false;
        look.idleOrbit = false;
        pivot.setRotation(camRotation);
        placed = &pivot;
    } else {
        if (angleState) {
            pivot.setRotation(camera.rotation());
            angleState = false;
        }
        if (rotating && (in.moveX() != 0 || in.moveY() != 0)) {
            rotated = true;
            idleRotating = false;
        } else {
            idleRotating = true;
        }
        look.idleOrbit = true;
        camera.setRotation(camRotation);
        placed = &camera;
    }
    // Position is set after rotation, on whichever transform was turned. camPos has no shoulder
    // height in this view, so it is added here.
    placed->setPosition(camPos + direction * (currentDistance + smoothedDistance) +
                        playerObjTransform->up() * offsetAmt.y);
}
