/*
 * Reacts on the frame Space goes down, not while it is held.
 */
#include "forms/transformrobot.h"

#include "host/animation.h"
#include "host/world.h"

void transformrobot::update() {
    if (!world().input().getKeyDown(host::Key::Space)) return;
    if (auto* animator = getComponent<host::Animator>()) animator->play("emitcar");
}

TRIFORM_COMPONENT(transformrobot)
