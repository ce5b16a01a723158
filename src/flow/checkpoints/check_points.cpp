/*
 * Runs a chain of checkpoints in which each one, when entered, activates its next sibling and
 * deactivates itself. Activation wakes that sibling, whose `awake` redirects the guide ball, so
 * the chain needs no central controller. The last checkpoint also records progress and schedules
 * `endgame`.
 */
#include "flow/checkpoints/check_points.h"

#include "flow/level_manager.h"
#include "flow/checkpoints/move_glowing_ball.h"
#include "host/log.h"
#include "host/physics.h"
#include "host/saturating.h"
#include "host/world.h"

void Check_points::reflect(host::TypeBuilder<Check_points>& t) {
    t.field("lastcheckpoint", &Check_points::lastcheckpoint)
        .field("cpGroup", &Check_points::cpGroup)
        .field("GlowingBall", &Check_points::GlowingBall)
        .field("comp", &Check_points::comp)
        .field("speed", &Check_points::speed)
        .field("wellDone", &Check_points::wellDone)
        .op("endgame", &Check_points::endgame);
}

// Created when the checkpoint first opens: the ball heads for the newest one.
void Check_points::awake() {
    if (!GlowingBall) return;
    if (auto* ball = GlowingBall->getComponent<move_glowing_ball>()) {
        ball->target = &transform();
        ball->step = speed;
    }
}

void Check_points::onTriggerEnter(host::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (lastcheckpoint) {
        host::Settings& s = world().settings();
        const int next = host::saturatingAdd(Level_manager::LevelNum, 1);
        // Only ever raises the stored value: finishing level 4 with 3 stored writes 5, while
        // replaying level 2 with 9 stored leaves 9.
        if (s.getInt("lock") < next) s.setInt("lock", next);
        if (wellDone) wellDone->setActive(true);
        // Delayed calls outlive the deactivation below.
        invoke("endgame", 1.5f);
    }
    if (cpGroup) {
        const host::Transform& group = cpGroup->transform();
        // Relies on sibling order: of five children, index 1 opens index 2, and index 4 gives 5,
        // which is out of range and opens nothing.
        const int next = transform().siblingIndex() + 1;
        if (next < group.childCount()) group.child(next)->gameObject().setActive(true);
    }
    gameObject().setActive(false);
}

void Check_points::endgame() {
    host::logInfo("gamefinish");
    comp = world().find("gameComplete");
    if (comp && comp->transform().childCount() > 0) comp->transform().child(0)->gameObject().setActive(true);
    world().time().setTimeScale(0);
    world().audio().setMasterVolume(0);
}

TRIFORM_COMPONENT(Check_points)
