/*
 * Registers the camera's target and its distance, height and smoothing settings with the host's
 * reflection, under their member names.
 */
#include "kits/chase_camera.h"

void ChaseCamera::reflect(host::TypeBuilder<ChaseCamera>& t) {
    t.field("target", &ChaseCamera::target)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("smoothing", &ChaseCamera::smoothing);
}

void ChaseCamera::lateUpdate() {}

TRIFORM_COMPONENT(ChaseCamera)
