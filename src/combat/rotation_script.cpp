/*
 * Adds speed on each update without scaling by time: at speed 2, 60 frames turn 120.
 */
#include "combat/rotation_script.h"

#include "host/transform.h"

void rotation_script::reflect(host::TypeBuilder<rotation_script>& t) {
    t.field("speed", &rotation_script::speed);
}

void rotation_script::update() { transform().rotate(host::Vec3::right(), speed, host::Space::Self); }

TRIFORM_COMPONENT(rotation_script)
