/*
 * Callers lower the shared static value first, as ReducePlayerHealth does, then call takedamage to
 * redraw the bar and test for defeat.
 */
#include "combat/healthbarscript.h"

#include "host/log.h"

float healthbarscript::current = 0;

void healthbarscript::reflect(host::TypeBuilder<healthbarscript>& t) {
    t.staticField("current", &healthbarscript::current)
        .field("healthbar", &healthbarscript::healthbar)
        .field("failpanel", &healthbarscript::failpanel)
        .op("takedamage", &healthbarscript::takedamage);
}

void healthbarscript::start() { current = 100; }

void healthbarscript::takedamage() {
    // Maps the starting 100 to a full bar of 1, so 75 gives 0.75.
    if (healthbar) healthbar->setFillAmount(current / 100);
    if (current <= 0) {
        if (failpanel) failpanel->setActive(true);
        host::logInfo("fail");
    }
}

TRIFORM_COMPONENT(healthbarscript)
