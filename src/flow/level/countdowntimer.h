#pragma once
// A marker kind placed on timer objects; it has no behaviour.
#include "host/reflect.h"

class countdowntimer : public host::Component {};
