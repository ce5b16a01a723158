/*
 * Puts the effect at this trigger's own position, not at the player's.
 */
#include "combat/make_crack.h"

#include "host/physics.h"

void MakeCrack::onTriggerEnter(host::Collider& other) {
    if (other.gameObject().compareTag("Player") && CrackEffect)
        CrackEffect->transform().setPosition(transform().position());
}

TRIFORM_COMPONENT(MakeCrack)
