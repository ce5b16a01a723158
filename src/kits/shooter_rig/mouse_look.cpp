/*
 * Adds the look input to a running yaw and pitch, fades the recoil, and in first person writes the
 * combined rotation to the pivot. In third person the angles and recoil are kept up to date in the
 * same way, but the transform is left alone.
 */
#include "kits/shooter_rig/mouse_look.h"

#include "host/world.h"
#include "kits/shooter_rig/rig_input.h"

#include <cmath>

void MouseLook::reflect(host::TypeBuilder<MouseLook>& t) {
    t.field("playerObj", &MouseLook::playerObj)
        .field("sensitivityX", &MouseLook::sensitivityX)
        .field("sensitivityY", &MouseLook::sensitivityY)
        .field("minimumY", &MouseLook::minimumY)
        .field("maximumY", &MouseLook::maximumY)
        .field("rotationX", &MouseLook::rotationX)
        .field("rotationY", &MouseLook::rotationY)
        .field("recoilX", &MouseLook::recoilX)
        .field("recoilY", &MouseLook::recoilY)
        .field("recoilRecovery", &MouseLook::recoilRecovery)
        .field("horizontalDelta", &MouseLook::horizontalDelta)
        .field("playerMovedTime", &MouseLook::playerMovedTime)
        .field("thirdPerson", &MouseLook::thirdPerson)
        .field("idleOrbit", &MouseLook::idleOrbit)
        .field("originalRotation", &MouseLook::originalRotation)
        .field("xQuaternion", &MouseLook::xQuaternion)
        .field("yQuaternion", &MouseLook::yQuaternion);
}

RigInput* MouseLook::input() const {
    host::GameObject* player = playerObj.get();
    return player ? player->getComponent<RigInput>() : nullptr;
}

void MouseLook::start() {
    // The designer's facing becomes the starting yaw, so the first frame does not snap.
    rotationX = transform().eulerAngles().y;
}

void MouseLook::update() {
    const float dt = world().time().deltaTime();
    const RigInput* in = input();
    horizontalDelta = in ? in->lookX() * sensitivityX : 0.0f;
    // The yaw is kept within one turn either way, as the orbit reads it.
    rotationX = std::fmod(rotationX + horizontalDelta, 360.0f);
    // Clamping the stored sum means a push past the limit is not saved up: 84 plus 6 stops at 85,
    // and looking back down answers at once.
    if (in) rotationY = host::clamp(rotationY + in->lookY() * sensitivityY, minimumY, maximumY);
    // Without the clamp a frame of 0.2 s at recovery 8 would give 1.6 and throw the recoil past 0.
    const float recover = host::clamp01(dt * recoilRecovery);
    recoilX = host::lerp(recoilX, 0.0f, recover);
    recoilY = host::lerp(recoilY, 0.0f, recover);
    if (thirdPerson) return;
    xQuaternion = host::Quat::angleAxis(rotationX + recoilX, host::Vec3::up());
    // Recoil joins here and not in rotationY, so the view settles back where the player aimed; it
    // may pass maximumY meanwhile. The minus makes positive pitch look up.
    yQuaternion = host::Quat::angleAxis(-(rotationY + recoilY), host::Vec3::right());
    // Yaw stands before pitch, so the pitch turns about the yawed sideways axis and the horizon
    // stays level.
    transform().setLocalRotation(originalRotation * xQuaternion * yQuaternion);
}

TRIFORM_COMPONENT(MouseLook)
