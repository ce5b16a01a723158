/*
 * Plays a root-motion jump on the robot and puts the robot back in its place. Both operations turn
 * root motion off before writing the local position; Jump then turns it on for the clip.
 */
#include "flow/menu/menu_jump_animation.h"

#include "host/animation.h"

void MenuJumpANimation::Jump() {
    if (!Robot) return;
    auto* animator = Robot->getComponent<host::Animator>();
    // With the reset that follows, repeated jumps start from the local origin, not from where the
    // last one ended.
    if (animator) animator->applyRootMotion = false;
    Robot->transform().setLocalPosition(host::Vec3::zero());
    if (!animator) return;
    // The jump's own motion carries the robot from its place.
    animator->applyRootMotion = true;
    animator->play("Jump Forward Left");
}

void MenuJumpANimation::Resetposition() {
    if (!Robot) return;
    if (auto* animator = Robot->getComponent<host::Animator>()) animator->applyRootMotion = false;
    Robot->transform().setLocalPosition(host::Vec3::zero());
    // Jump leaves the rotation alone, so the resting heading is restored only here.
    Robot->transform().setLocalEulerAngles({0, 7.5f, 0});
}

TRIFORM_COMPONENT(MenuJumpANimation)
