// The first-person view of the rig camera: the head position and the
// composed view angles.
#include "camera/camera_control.h"

#include "host/world.h"
#include "kits/shooter_rig/cam_and_weapon_anims.h"
#include "kits/shooter_rig/first_person_controller.h"
#include "kits/shooter_rig/gun_sway.h"
#include "kits/shooter_rig/mouse_look.h"
#include "kits/shooter_rig/sights_and_bob.h"

// Places pivot and camera at camPos, then adds animation, bob, lean and roll to the camera's own
// angles. It gets the raw frame time, not the averaged one.
void CameraControl::firstPersonStep(float dt) {
    MouseLook& look = *MouseLookComponent;
    host::Transform& camera = *mainCameraTransform;
    host::Transform& pivot = *camera.parent();
    const FirstPersonController& walker = *FPSWalkerComponent;
    const SightsAndBob& sights = *IronsightsComponent;
    const host::Time& time = world().time();
    const float t = now();
    // tpState is still set on the first frame after third person. The orbit angles pass to the
    // mouse look, so the view keeps its heading. `vertical` already contains recoilY, so the
    // recoil is cleared to avoid counting it twice.
    if (tpState) {
        look.playerMovedTime = t;
        look.setEnabled(false);
        pivot.setRotation(Quat::euler(-vertical, horizontal, 0));
        camera.setRotation(pivot.rotation());
        look.rotationX = horizontal;
        look.rotationY = vertical;
        look.horizontalDelta = 0;
        look.recoilX = look.recoilY = 0;
        look.originalRotation = look.xQuaternion = look.yQuaternion = Quat::identity();
        look.setEnabled(true);
        GunSwayComponent->setEnabled(true);
        GunSwayComponent->side = GunSwayComponent->raise = 0;
        tpState = false;
    }
    // The pivot goes first, since moving a parent carries its child along.
    pivot.setPosition(camPos);
    camera.setPosition(camPos);
    look.thirdPerson = false;

    if (t - loadedTime_ < 1)
        returnSpeedAmt = 32;
    else
        returnSpeedAmt = viewUnderwater ? sights.swimRollReturnSpeed : sights.rollReturnSpeed;

    // At half speed the look roll factor is -250 when walking and -500 when sprinting. Under water
    // the swim value takes precedence over slow motion.
    const float scale = time.timeScale();
    if (walker.sprinting) {
        rollAmt = sights.sprintStrafeRoll;
        lookRollAmt = (1 - scale) * -1000 * sights.slowMotionLookRoll;
    } else {
        rollAmt = sights.walkStrafeRoll;
        if (viewUnderwater)
            lookRollAmt = sights.swimLookRoll * -100;
        else if (scale < 1)
            lookRollAmt = (1 - scale) * -500 * sights.slowMotionLookRoll;
        else
            lookRollAmt = sights.lookRoll * -100;
    }

    host::Transform& self = *myTransform;
    // Levelling comes before the angles are read below, so the new roll is added to what remains.
    self.setLocalRotation(host::slerp(self.localRotation(), Quat::identity(), dt * returnSpeedAmt));

    // About 1.25 at 60 frames a second.
    deltaAmt = host::clamp(dt, 0, 1) * 75;
    const Vec3 e = camera.localEulerAngles();
    const Vec3 a = CamAndWeapAnimsComponent->camAngleAnim;
    const Vec3 b = sights.bobAnglesAmt;
    // The same share as the levelling above, so roll settles at a level independent of frame rate:
    // leanAmt 1 alone ends at -3 degrees.
    const float k = dt * returnSpeedAmt;
    const Vec3 angles{e.x - a.y * b.y * deltaAmt + deltaAmt * CameraAnglesAnim.x,
                      e.y - a.x * b.x * deltaAmt + deltaAmt * CameraAnglesAnim.y,
                      e.z - a.z * b.z * deltaAmt + deltaAmt * CameraAnglesAnim.z - 3 * walker.leanAmt * k -
                          walker.strafeInput * rollAmt * k - sights.side * lookRollAmt * k};
    tempCamAngles = Quat::euler(angles);
    self.setLocalRotation(tempCamAngles);
}
