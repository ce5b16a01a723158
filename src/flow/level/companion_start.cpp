/*
 * Copies the positioning object's position and rotation to the companion once, at start; if either
 * reference is unset, nothing moves.
 */
#include "flow/level/companion_start.h"

void CompanionStart::start() {
    if (!Companion || !PositioningObject) return;
    Companion->transform().setPosition(PositioningObject->transform().position());
    Companion->transform().setRotation(PositioningObject->transform().rotation());
}

TRIFORM_COMPONENT(CompanionStart)
