/*
 * Holds only the component's TRIFORM_COMPONENT line; the methods are inline in the header.
 */
#include "kits/shooter_rig/third_person_body.h"

TRIFORM_COMPONENT(ThirdPersonBody)
