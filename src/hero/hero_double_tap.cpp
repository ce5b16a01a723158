/*
 * Turns a second tap of a direction key into an evade flag on the animator. DoubleTap picks the
 * first direction whose key flag is set and whose watch is idle, starts that watch and waits for
 * it. The four direction methods bind their own flags and evade name to one shared coroutine.
 * isDoubleTap stays true for the whole watch, lockout included.
 */
#include "hero/hero_ctrl.h"

#include "host/world.h"

namespace {

// One direction's watch: a dead time, then a window counted in frame time in
// which a second tap of the same key raises the evade, then the lockout.
host::Routine watchSecondTap(host::Component& owner, host::Ref<host::Animator> animator, bool& running,
                             const bool& tapped, const char* evade, float window, float coolDown) {
    // Marks the direction as taken until the routine ends, so DoubleTap passes over it meanwhile.
    running = true;
    float t = 0;
    co_await host::seconds(0.1f);
    while (t < window) {
        t += owner.world().time().deltaTime();
        co_await host::seconds(0.01f);
        if (tapped) {
            if (animator) animator->setBool(evade, true);
            // Only a detected second tap pays the lockout: with coolDown 1 it keeps running true
            // for another second, while a missed one ends as soon as t reaches window.
            co_await host::seconds(coolDown);
            break;
        }
    }
    running = false;
}

} // namespace

host::Routine HeroCtrl::DoubleTap(float tapSpeed, float coolDown) {
    isDoubleTap = true;
    host::RoutineRef direction;
    if (doFwd && !is2Fwd)
        direction = startRoutine(DoubleForward(tapSpeed, coolDown));
    else if (doBack && !is2Back)
        direction = startRoutine(DoubleBack(tapSpeed, coolDown));
    else if (doLeft && !is2Left)
        direction = startRoutine(DoubleLeft(tapSpeed, coolDown));
    else if (doRight && !is2Right)
        direction = startRoutine(DoubleRight(tapSpeed, coolDown));
    else {
        isDoubleTap = false;
        co_return;
    }
    co_await direction;
    isDoubleTap = false;
}

host::Routine HeroCtrl::DoubleForward(float dTapSpeed, float coolDown) {
    return watchSecondTap(*this, a, is2Fwd, doFwd, "Evade_F", dTapSpeed, coolDown);
}

host::Routine HeroCtrl::DoubleBack(float dTapSpeed, float coolDown) {
    return watchSecondTap(*this, a, is2Back, doBack, "Evade_B", dTapSpeed, coolDown);
}

host::Routine HeroCtrl::DoubleLeft(float dTapSpeed, float coolDown) {
    return watchSecondTap(*this, a, is2Left, doLeft, "Evade_L", dTapSpeed, coolDown);
}

host::Routine HeroCtrl::DoubleRight(float dTapSpeed, float coolDown) {
    return watchSecondTap(*this, a, is2Right, doRight, "Evade_R", dTapSpeed, coolDown);
}
