/*
 * Invokes the component macro for Probe once, outside the shared header.
 */
#include "probe_component.h"

TRIFORM_COMPONENT(Probe)
