/*
 * Registers the empty marker component with the host; no logic here.
 */
#include "flow/countdowntimer.h"

TRIFORM_COMPONENT(countdowntimer)
