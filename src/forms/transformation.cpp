/*
 * Hands over from one form to the next by timed calls. Between switches, update keeps three of the
 * transition objects on the pose of the form they start from. A Transform call shows one of them,
 * hides the old form and has startTail schedule the fade and the Place call that ends the switch.
 * pressed is set for the time between and stops update's copying.
 */
#include "forms/transformation.h"

#include "host/animation.h"
#include "host/world.h"
#include "kits/car/car_controller.h"
#include "kits/vehicle/chase_camera.h"
#include "kits/vehicle/orbit_camera.h"

namespace {

using ObjectRef = host::Ref<host::GameObject>;

void setActive(const ObjectRef& o, bool active) {
    if (o) o->setActive(active);
}

// The transition objects share the forms' parent, so local values carry over.
void copyLocalPose(const ObjectRef& to, const ObjectRef& from) {
    if (!to || !from) return;
    to->transform().setLocalPosition(from->transform().localPosition());
    to->transform().setLocalEulerAngles(from->transform().localEulerAngles());
}

// The new form takes the old one's world position and its local Euler angles.
void place(const ObjectRef& form, const ObjectRef& from) {
    if (!form || !from) return;
    form->transform().setPosition(from->transform().position());
    form->transform().setLocalEulerAngles(from->transform().localEulerAngles());
}

} // namespace

// PlayFade and the Place ops are passed to invoke as strings, so a name changed here must change
// there too.
void Transformation::reflect(host::TypeBuilder<Transformation>& t) {
    t.field("Tocar", &Transformation::Tocar)
        .field("OriginalRobot", &Transformation::OriginalRobot)
        .field("MainCamera", &Transformation::MainCamera)
        .field("OriginalCar", &Transformation::OriginalCar)
        .field("ToRobot", &Transformation::ToRobot)
        .field("toRobotFromLion", &Transformation::toRobotFromLion)
        .field("ToLion", &Transformation::ToLion)
        .field("OriginalLion", &Transformation::OriginalLion)
        .field("playerCanvas", &Transformation::playerCanvas)
        .field("CarCanvas", &Transformation::CarCanvas)
        .field("FadeImage", &Transformation::FadeImage)
        .field("pressed", &Transformation::pressed)
        .op("TransformTocar", &Transformation::TransformTocar)
        .op("TransformToRobot", &Transformation::TransformToRobot)
        .op("TransformToLion", &Transformation::TransformToLion)
        .op("TransformToRobotFromLion", &Transformation::TransformToRobotFromLion)
        .op("PlayFade", &Transformation::PlayFade)
        .op("PlaceOriginalCar", &Transformation::PlaceOriginalCar)
        .op("PlaceOriginalRobot", &Transformation::PlaceOriginalRobot)
        .op("PlaceOriginalLion", &Transformation::PlaceOriginalLion)
        .op("PlaceOriginalRobotFromLion", &Transformation::PlaceOriginalRobotFromLion);
}

void Transformation::update() {
    // Copying stops during a switch, so a transition that is playing is not moved. toRobotFromLion
    // is not in this list and gets its pose when its own switch starts.
    if (!pressed) {
        copyLocalPose(ToLion, OriginalRobot);
        copyLocalPose(Tocar, OriginalRobot);
        copyLocalPose(ToRobot, OriginalCar);
    }
    const host::Input& input = world().input();
    if (input.getKeyDown(host::Key::A)) TransformTocar();
    if (input.getKeyDown(host::Key::S)) TransformToRobot();
    if (input.getKeyDown(host::Key::D)) TransformToLion();
    if (input.getKeyDown(host::Key::F)) TransformToRobotFromLion();
}

// Tocar needs no copy here, as update has been keeping it on the robot's pose.
void Transformation::TransformTocar() {
    setActive(Tocar, true);
    setActive(OriginalRobot, false);
    startTail("PlaceOriginalCar");
}

void Transformation::TransformToRobot() {
    // Copied once more, since this is also an op and the car may have moved since the last update.
    copyLocalPose(ToRobot, OriginalCar);
    setActive(ToRobot, true);
    setActive(OriginalCar, false);
    startTail("PlaceOriginalRobot");
}

void Transformation::TransformToLion() {
    setActive(ToLion, true);
    setActive(OriginalRobot, false);
    startTail("PlaceOriginalLion");
}

void Transformation::TransformToRobotFromLion() {
    // The one place where this object gets its pose, so it comes before the object is shown.
    copyLocalPose(toRobotFromLion, OriginalLion);
    setActive(toRobotFromLion, true);
    setActive(OriginalLion, false);
    startTail("PlaceOriginalRobotFromLion");
}

// The completion must be a method that clears pressed, as the four Place methods do; otherwise
// update would stop copying poses for good.
void Transformation::startTail(const char* completion) {
    pressed = true;
    // The view holds still while the transition plays.
    enableOrbit(false);
    invoke("PlayFade", kFadeAt);
    // At 3.35 s and 4 s, the fade has 0.65 s to run before the new form appears.
    invoke(completion, kPlaceAt);
}

void Transformation::enableOrbit(bool enabled) {
    if (!MainCamera) return;
    if (auto* orbit = MainCamera->getComponent<OrbitCamera>()) orbit->setEnabled(enabled);
}

void Transformation::PlayFade() {
    if (!FadeImage) return;
    if (auto* animator = FadeImage->getComponent<host::Animator>()) animator->play("fadeEffect");
}

void Transformation::PlaceOriginalCar() {
    // The chase camera takes over the view, startTail having switched the orbit camera off.
    if (MainCamera)
        if (auto* chase = MainCamera->getComponent<ChaseCamera>()) chase->setEnabled(true);
    // The hidden robot's transform still tells where it stood. The car is placed before it is
    // shown, so it does not appear at its old spot first.
    place(OriginalCar, OriginalRobot);
    setActive(OriginalCar, true);
    if (OriginalCar)
        if (auto* controller = OriginalCar->getComponent<CarController>()) controller->setEnabled(true);
    setActive(playerCanvas, false);
    setActive(CarCanvas, true);
    pressed = false;
    // Hidden after the car is showing, so the swap has no moment with neither.
    setActive(Tocar, false);
}

void Transformation::PlaceOriginalRobot() {
    place(OriginalRobot, OriginalCar);
    setActive(OriginalRobot, true);
    // Clears both transitions that lead to the robot, whichever of them was used.
    setActive(ToRobot, false);
    setActive(toRobotFromLion, false);
    setActive(playerCanvas, true);
    setActive(CarCanvas, false);
    pressed = false;
}

void Transformation::PlaceOriginalLion() {
    enableOrbit(true);
    // The robot is hidden by now, so the orbit camera is given the lion to follow.
    if (MainCamera && OriginalLion)
        if (auto* orbit = MainCamera->getComponent<OrbitCamera>())
            orbit->setTarget(&OriginalLion->transform());
    place(OriginalLion, OriginalRobot);
    setActive(OriginalLion, true);
    pressed = false;
    setActive(ToLion, false);
}

void Transformation::PlaceOriginalRobotFromLion() {
    place(OriginalRobot, OriginalLion);
    setActive(OriginalRobot, true);
    setActive(toRobotFromLion, false);
    setActive(playerCanvas, true);
    setActive(CarCanvas, false);
    pressed = false;
}

TRIFORM_COMPONENT(Transformation)
