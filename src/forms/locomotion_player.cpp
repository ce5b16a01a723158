/*
 * Turns the stick into a speed and direction relative to the main camera each frame and hands both
 * to the locomotion kit. Without an animator at start, the first update switches the component
 * off.
 */
#include "forms/locomotion_player.h"

#include "host/world.h"

void LocomotionPlayer::reflect(host::TypeBuilder<LocomotionPlayer>& t) {
    t.field("animator", &LocomotionPlayer::animator)
        .field("speed", &LocomotionPlayer::speed)
        .field("direction", &LocomotionPlayer::direction);
}

void LocomotionPlayer::start() {
    animator = getComponent<host::Animator>();
    if (animator) locomotion.emplace(*animator);
}

void LocomotionPlayer::update() {
    if (!animator || !locomotion) {
        setEnabled(false);
        return;
    }
    host::GameObject* camera = world().findWithTag("MainCamera");
    if (!camera) return;
    JoystickLocomotion::joystickToWorldspace(world().input(), transform(), camera->transform(), speed,
                                             direction);
    // A speed and direction of 0.5 each become 3 and 90.
    locomotion->Do(speed * 6, direction * 180, world().time().deltaTime());
}

TRIFORM_COMPONENT(LocomotionPlayer)
