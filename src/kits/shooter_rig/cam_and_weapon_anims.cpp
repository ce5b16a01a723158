/*
 * Turns the player's horizontal speed into a running phase and a faded intensity each frame, and
 * writes sine offsets built from both into camPosAnim and camAngleAnim. Speed counts only while
 * the player's controller is grounded. In the air, or without a player, the phase stands still and
 * the offsets fade to 0.
 */
#include "kits/shooter_rig/cam_and_weapon_anims.h"

#include "host/physics.h"
#include "host/world.h"
#include "kits/shooter_rig/first_person_controller.h"

#include <cmath>

void CamAndWeaponAnims::reflect(host::TypeBuilder<CamAndWeaponAnims>& t) {
    t.field("playerObj", &CamAndWeaponAnims::playerObj)
        .field("bobStride", &CamAndWeaponAnims::bobStride)
        .field("fullBobSpeed", &CamAndWeaponAnims::fullBobSpeed)
        .field("fadeSpeed", &CamAndWeaponAnims::fadeSpeed)
        .field("camPosAnim", &CamAndWeaponAnims::camPosAnim)
        .field("camAngleAnim", &CamAndWeaponAnims::camAngleAnim)
        .field("phase", &CamAndWeaponAnims::phase)
        .field("intensity", &CamAndWeaponAnims::intensity);
}

void CamAndWeaponAnims::update() {
    const float dt = world().time().deltaTime();
    host::GameObject* player = playerObj.get();
    const FirstPersonController* walker = player ? player->getComponent<FirstPersonController>() : nullptr;
    const host::Rigidbody* body = player ? player->getComponent<host::Rigidbody>() : nullptr;
    float speed = 0;
    if (walker && body && walker->grounded) {
        const host::Vec3 v = body->velocity();
        speed = std::sqrt(v.x * v.x + v.z * v.z);
    }
    // At fullBobSpeed 4, speed 2 gives 0.5 and speed 6 or more the cap of 1.5. A fullBobSpeed of 0
    // turns the bob off instead of dividing by it.
    const float wanted = fullBobSpeed > 0 ? host::clamp(speed / fullBobSpeed, 0, 1.5f) : 0.0f;
    intensity = host::moveTowards(intensity, wanted, fadeSpeed * dt);
    // The phase follows distance, not time: 4 units a second at stride 0.3 make 1.2 cycles.
    // Wrapping at a full turn shows no jump, since both sines repeat there.
    phase = std::fmod(phase + speed * bobStride * dt * 2 * host::kPi, 2 * host::kPi);
    const float s = std::sin(phase);
    const float twice = std::sin(2 * phase);
    // Sideways once per stride, up and down twice: a step with each foot.
    camPosAnim = host::Vec3{s, twice, 0} * intensity;
    camAngleAnim = host::Vec3{s, twice, -s} * intensity;
}

TRIFORM_COMPONENT(CamAndWeaponAnims)
