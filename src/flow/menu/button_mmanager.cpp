/*
 * Turns the car camera rig off and on through two operations that share setRigEnabled. The tagged
 * camera is looked up on each call, and nothing is switched if it or its rig is absent.
 */
#include "flow/menu/button_mmanager.h"

#include "host/log.h"
#include "host/world.h"
#include "kits/car/car_camera_rig.h"

void Button_mmanager::awake() {
    if (Env) Env->setActive(true);
}

void Button_mmanager::removeComponent() {
    host::logInfo("disabled");
    setRigEnabled(false);
}

void Button_mmanager::enableComponent() {
    host::logInfo("enabled");
    setRigEnabled(true);
}

void Button_mmanager::setRigEnabled(bool enabled) {
    if (host::GameObject* camera = world().findWithTag("carcamera"))
        if (auto* rig = camera->getComponent<CarCameraRig>()) rig->setEnabled(enabled);
}

TRIFORM_COMPONENT(Button_mmanager)
