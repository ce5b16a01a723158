/*
 * Registers the component that records the view's return to first person.
 */
#include "kits/third_person_body.h"

TRIFORM_COMPONENT(ThirdPersonBody)
