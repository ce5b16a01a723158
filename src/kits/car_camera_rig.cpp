/*
 * Keeps the chosen view as a single number and offers its settings and the two switching
 * operations by name through reflection.
 */
#include "kits/car_camera_rig.h"

void CarCameraRig::reflect(host::TypeBuilder<CarCameraRig>& t) {
    t.field("car", &CarCameraRig::car)
        .field("viewpoints", &CarCameraRig::viewpoints)
        .field("freeDistance", &CarCameraRig::freeDistance)
        .field("freeHeight", &CarCameraRig::freeHeight)
        .field("viewpoint", &CarCameraRig::viewpoint)
        .op("switchToViewpoint", &CarCameraRig::switchToViewpoint)
        .op("switchToFreeView", &CarCameraRig::switchToFreeView);
}

// The index is stored as given; passing -1 has the same effect as switchToFreeView.
void CarCameraRig::switchToViewpoint(int index) { viewpoint = index; }
void CarCameraRig::switchToFreeView() { viewpoint = -1; }
void CarCameraRig::lateUpdate() {}

TRIFORM_COMPONENT(CarCameraRig)
