/*
 * Plays the cut-scene as short steps linked by delayed calls and by calls bound from outside
 * through `reflect`. The trigger starts the camera shot, the walkers go idle after 0.5 s and the
 * ship comes at 1.25 s. `drawLine` later starts the second chain, which ends in `StartCrying`.
 */
#include "flow/intro/stop_walking.h"

#include "flow/intro/line_drawer.h"
#include "host/animation.h"
#include "host/clip_animation.h"
#include "host/world.h"

void StopWalking::reflect(host::TypeBuilder<StopWalking>& t) {
    t.field("Male", &StopWalking::Male)
        .field("Lion", &StopWalking::Lion)
        .field("camera", &StopWalking::camera)
        .field("SpaceShip", &StopWalking::SpaceShip)
        .field("LineDrawer", &StopWalking::LineDrawer)
        .op("stopWalking", &StopWalking::stopWalking)
        .op("StartShip", &StopWalking::StartShip)
        .op("ShowRays", &StopWalking::ShowRays)
        .op("ShowFiring", &StopWalking::ShowFiring)
        .op("drawLine", &StopWalking::drawLine)
        .op("StartCrying", &StopWalking::StartCrying);
}

// An unset object or one without an animator skips its own step, and the rest of the scene plays
// on.
void StopWalking::playState(const host::Ref<host::GameObject>& object, const char* state) {
    if (!object) return;
    if (auto* animator = object->getComponent<host::Animator>()) animator->play(state);
}

void StopWalking::playClip(const host::Ref<host::GameObject>& object, const char* clip) {
    if (!object) return;
    if (auto* animation = object->getComponent<host::ClipAnimation>()) animation->play(clip);
}

void StopWalking::update() {
    host::Time& time = world().time();
    // Checked each frame because the rate is shared by the whole world and other components set it
    // too.
    if (time.targetFrameRate() != kFrameRate) time.setTargetFrameRate(kFrameRate);
}

void StopWalking::onTriggerEnter(host::Collider&) {
    playState(camera, "camera intro");
    invoke("StartShip", 1.25f);
    invoke("stopWalking", 0.5f);
}

void StopWalking::stopWalking() {
    playClip(Male, "idle");
    playClip(Lion, "idle lion");
}

void StopWalking::StartShip() { playState(SpaceShip, "ship comming"); }

void StopWalking::ShowRays() { playState(camera, "show rays camera"); }

void StopWalking::ShowFiring() { playState(camera, "show Firing space"); }

void StopWalking::drawLine() {
    // The member hides the class of the same name here, hence the `::` in the lookup.
    if (LineDrawer)
        if (auto* line = LineDrawer->getComponent<::LineDrawer>()) line->setEnabled(true);
    // Scheduled even when no line was found, so the reaction still plays.
    invoke("StartCrying", 0.7f);
}

void StopWalking::StartCrying() {
    playClip(Male, "getting affected");
    playClip(Lion, "roar");
}

TRIFORM_COMPONENT(StopWalking)
