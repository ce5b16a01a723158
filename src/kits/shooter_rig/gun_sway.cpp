/*
 * Eases the weapon's side and raise offsets against the look input, then places it at restPosition
 * plus those offsets and the landing dip. Without a player input both ease back to 0.
 */
#include "kits/shooter_rig/gun_sway.h"

#include "host/world.h"
#include "kits/shooter_rig/rig_input.h"
#include "kits/shooter_rig/sights_and_bob.h"

void GunSway::reflect(host::TypeBuilder<GunSway>& t) {
    t.field("playerObj", &GunSway::playerObj)
        .field("restPosition", &GunSway::restPosition)
        .field("swayAmount", &GunSway::swayAmount)
        .field("maxSway", &GunSway::maxSway)
        .field("swaySpeed", &GunSway::swaySpeed)
        .field("side", &GunSway::side)
        .field("raise", &GunSway::raise);
}

void GunSway::lateUpdate() {
    host::GameObject* player = playerObj.get();
    const RigInput* in = player ? player->getComponent<RigInput>() : nullptr;
    const SightsAndBob* sights = player ? player->getComponent<SightsAndBob>() : nullptr;
    // The clamp keeps a long frame from overshooting: 0.1 s at speed 6 covers 0.6 of the way.
    const float ease = host::clamp01(world().time().deltaTime() * swaySpeed);
    // A look of 3 gives -0.03; a look of 10 stops at -0.05.
    const float wantSide = in ? host::clamp(-in->lookX() * swayAmount, -maxSway, maxSway) : 0.0f;
    const float wantRaise = in ? host::clamp(-in->lookY() * swayAmount, -maxSway, maxSway) : 0.0f;
    side = host::lerp(side, wantSide, ease);
    raise = host::lerp(raise, wantRaise, ease);
    // Added after the easing, so maxSway does not limit it.
    const float dip = sights ? sights->gunJumpAmt : 0.0f;
    transform().setLocalPosition(restPosition + host::Vec3{side, raise + dip, 0});
}

TRIFORM_COMPONENT(GunSway)
