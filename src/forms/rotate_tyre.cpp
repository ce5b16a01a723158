/*
 * Turns the object by v each physics step, whatever the vehicle's speed.
 */
#include "forms/rotate_tyre.h"

#include "host/transform.h"

void rotateTyre::reflect(host::TypeBuilder<rotateTyre>& t) { t.field("v", &rotateTyre::v); }

void rotateTyre::fixedUpdate() { transform().rotate(v, host::Space::Self); }

TRIFORM_COMPONENT(rotateTyre)
