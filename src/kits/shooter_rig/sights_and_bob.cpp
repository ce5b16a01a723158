/*
 * Works out the current bob amounts and the view sway on each update from the components beside it
 * on the same object. It moves nothing itself: the results stay in its fields for others to read.
 * The walker, the player state and the input may each be missing, which leaves the plain walking
 * scale or a sway goal of 0.
 */
#include "kits/shooter_rig/sights_and_bob.h"

#include "host/world.h"
#include "kits/shooter_rig/first_person_controller.h"
#include "kits/shooter_rig/player_state.h"
#include "kits/shooter_rig/rig_input.h"

void SightsAndBob::reflect(host::TypeBuilder<SightsAndBob>& t) {
    t.field("walkBobPos", &SightsAndBob::walkBobPos)
        .field("walkBobAngles", &SightsAndBob::walkBobAngles)
        .field("zoomBobScale", &SightsAndBob::zoomBobScale)
        .field("sprintBobScale", &SightsAndBob::sprintBobScale)
        .field("bobPosAmt", &SightsAndBob::bobPosAmt)
        .field("bobAnglesAmt", &SightsAndBob::bobAnglesAmt)
        .field("walkStrafeRoll", &SightsAndBob::walkStrafeRoll)
        .field("sprintStrafeRoll", &SightsAndBob::sprintStrafeRoll)
        .field("lookRoll", &SightsAndBob::lookRoll)
        .field("swimLookRoll", &SightsAndBob::swimLookRoll)
        .field("slowMotionLookRoll", &SightsAndBob::slowMotionLookRoll)
        .field("rollReturnSpeed", &SightsAndBob::rollReturnSpeed)
        .field("swimRollReturnSpeed", &SightsAndBob::swimRollReturnSpeed)
        .field("swayAmount", &SightsAndBob::swayAmount)
        .field("swaySpeed", &SightsAndBob::swaySpeed)
        .field("side", &SightsAndBob::side)
        .field("raise", &SightsAndBob::raise)
        .field("gunJumpAmt", &SightsAndBob::gunJumpAmt);
}

void SightsAndBob::update() {
    const FirstPersonController* walker = getComponent<FirstPersonController>();
    const PlayerState* state = getComponent<PlayerState>();
    const RigInput* in = getComponent<RigInput>();
    float scale = 1;
    // Zoom is tested before sprint, so aiming wins when both hold: a walking bob of 0.05 becomes
    // 0.0125, not 0.08.
    if (state && state->zoomed)
        scale = zoomBobScale;
    else if (walker && walker->sprinting)
        scale = sprintBobScale;
    // Scaled from the walking amounts each time; scaling the current ones in place would compound
    // from frame to frame.
    bobPosAmt = walkBobPos * scale;
    bobAnglesAmt = walkBobAngles * scale;

    // The clamp keeps a long frame from overshooting: at swaySpeed 8, 0.02 s covers 16% of the way
    // and 0.125 s or more all of it.
    const float ease = host::clamp01(world().time().deltaTime() * swaySpeed);
    side = host::lerp(side, in ? in->lookX() * swayAmount : 0.0f, ease);
    raise = host::lerp(raise, in ? in->lookY() * swayAmount : 0.0f, ease);
}

TRIFORM_COMPONENT(SightsAndBob)
