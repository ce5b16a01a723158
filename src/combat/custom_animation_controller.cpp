/*
 * Copies this object's walking state to a second animal by setting the "move" flag on that
 * animal's animator each frame.
 */
#include "combat/custom_animation_controller.h"

void CustomAnimationController::reflect(host::TypeBuilder<CustomAnimationController>& t) {
    t.field("OtherAnimal", &CustomAnimationController::OtherAnimal)
        .op("PlayWalk", &CustomAnimationController::PlayWalk)
        .op("PlayIdle", &CustomAnimationController::PlayIdle)
        .op("PlayRun", &CustomAnimationController::PlayRun);
}

void CustomAnimationController::start() { animator_ = getComponent<host::Animator>(); }

void CustomAnimationController::update() {
    if (!animator_) return;
    // Values of 0.1 or less count as standing, so slight drift does not start the walk.
    if (animator_->getFloat("Forward") > 0.1f)
        PlayWalk();
    else
        PlayIdle();
}

void CustomAnimationController::PlayWalk() { setMove(true); }
void CustomAnimationController::PlayIdle() { setMove(false); }
// Sets the same flag as walking, and the next update() overwrites it from "Forward".
void CustomAnimationController::PlayRun() { setMove(true); }

void CustomAnimationController::setMove(bool move) {
    if (!OtherAnimal) return;
    if (auto* other = OtherAnimal->getComponent<host::Animator>()) other->setBool("move", move);
}

TRIFORM_COMPONENT(CustomAnimationController)
