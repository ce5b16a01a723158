/*
 * Registers the empty marker component with the host and adds nothing to it.
 */
#include "flow/level/countdowntimer.h"

TRIFORM_COMPONENT(countdowntimer)
