/*
 * Publishes the orbit camera's target, distances, pitch limits and axis names, together with its
 * current yaw and pitch, to the host's reflection under their member names, and registers the
 * component type.
 */
#include "kits/orbit_camera.h"

void OrbitCamera::reflect(host::TypeBuilder<OrbitCamera>& t) {
    t.field("target", &OrbitCamera::target)
        .field("distance", &OrbitCamera::distance)
        .field("targetOffsetHeight", &OrbitCamera::targetOffsetHeight)
        .field("sensitivity", &OrbitCamera::sensitivity)
        .field("minPitch", &OrbitCamera::minPitch)
        .field("maxPitch", &OrbitCamera::maxPitch)
        .field("groundClearance", &OrbitCamera::groundClearance)
        .field("horizontalAxis", &OrbitCamera::horizontalAxis)
        .field("verticalAxis", &OrbitCamera::verticalAxis)
        .field("yaw", &OrbitCamera::yaw)
        .field("pitch", &OrbitCamera::pitch);
}

void OrbitCamera::lateUpdate() {}

TRIFORM_COMPONENT(OrbitCamera)
