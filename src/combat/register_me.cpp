/*
 * Hands the fire manager, camera and buttons over to the player form that has just been enabled.
 * MyFocus picks the mode: true selects the orbit camera and the aim marker, false the chase camera
 * without the marker. While the form runs, fixedUpdate() keeps rewriting the orbit distance from
 * the animator, so CameraSetting() supplies just its starting value. Both projectile operations
 * end in launch().
 */
#include "combat/register_me.h"

#include "combat/button_sets.h"
#include "combat/fire.h"
#include "host/animation.h"
#include "host/world.h"
#include "kits/vehicle/chase_camera.h"
#include "kits/vehicle/orbit_camera.h"

void RegisterMe::reflect(host::TypeBuilder<RegisterMe>& t) {
    t.field("RemoveButton", &RegisterMe::RemoveButton)
        .field("ShowButtons", &RegisterMe::ShowButtons)
        .field("MyShootPoint", &RegisterMe::MyShootPoint)
        .field("Me", &RegisterMe::Me)
        .field("FireManager", &RegisterMe::FireManager)
        .field("camera", &RegisterMe::camera)
        .field("Aim", &RegisterMe::Aim)
        .field("MyMissile", &RegisterMe::MyMissile)
        .field("Missile", &RegisterMe::Missile)
        .field("Magic", &RegisterMe::Magic)
        .field("MyFocus", &RegisterMe::MyFocus)
        .field("MyDistance", &RegisterMe::MyDistance)
        .field("MyHeight", &RegisterMe::MyHeight)
        .op("initiateFire", &RegisterMe::initiateFire)
        .op("initiateMagic", &RegisterMe::initiateMagic)
        .op("CameraSetting", &RegisterMe::CameraSetting);
}

void RegisterMe::onEnable() {
    if (FireManager)
        if (auto* fire = FireManager->getComponent<Fire>()) {
            fire->Focus = MyFocus;
            fire->Player = Me;
            fire->shootpoint = MyShootPoint;
        }
    CameraSetting();
    setAllActive(RemoveButton, false);
    setAllActive(ShowButtons, true);
}

void RegisterMe::CameraSetting() {
    if (!camera) return;
    auto* orbit = camera->getComponent<OrbitCamera>();
    auto* chase = camera->getComponent<ChaseCamera>();
    host::Transform* target = Me ? &Me->transform() : nullptr;
    // Distance and height are written in both modes, but a camera gets its target only when it is
    // the one being switched on.
    if (orbit) {
        orbit->distance = MyDistance;
        orbit->targetOffsetHeight = MyHeight;
        orbit->setEnabled(MyFocus);
        if (MyFocus) orbit->setTarget(target);
    }
    if (chase) {
        chase->setEnabled(!MyFocus);
        if (!MyFocus) chase->setTarget(target);
    }
    if (Aim) Aim->setActive(MyFocus);
}

void RegisterMe::fixedUpdate() {
    auto* animator = getComponent<host::Animator>();
    if (!animator || !camera) return;
    // With MyDistance 5, a "Forward" of 0.5 gives a distance of 6 and 1 gives 7; a missing
    // parameter reads 0 and leaves 5.
    if (auto* orbit = camera->getComponent<OrbitCamera>())
        orbit->distance = MyDistance + 2 * animator->getFloat("Forward");
}

void RegisterMe::initiateFire() { launch(MyMissile); }
void RegisterMe::initiateMagic() { launch(Magic); }

void RegisterMe::launch(const host::Ref<host::GameObject>& projectile) {
    // Magic needs MyMissile too, because its transform supplies the launch position and rotation
    // for either projectile.
    if (!projectile || !MyMissile) return;
    const host::Transform& from = MyMissile->transform();
    host::GameObject& copy = world().instantiate(*projectile, from.position(), from.rotation());
    Missile = &copy;
    // The template may be kept inactive, so the copy is switched on explicitly.
    copy.setActive(true);
}

TRIFORM_COMPONENT(RegisterMe)
