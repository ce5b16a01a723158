#include "hero/climb_frame.h"
#include "hero/hero_ctrl.h"
#include "host/world.h"

#include <cstdio>
#include <cstring>

namespace {

// Distances that print alike with two decimals count as matched, so the hold
// does not jitter over a few thousandths.
bool sameToTwoDecimals(float a, float b) {
    // 0.196 and 0.204 both print as 0.20 and match; 0.204 and 0.206 print differently and do not.
    char ta[32], tb[32];
    std::snprintf(ta, sizeof ta, "%.2f", static_cast<double>(a));
    std::snprintf(tb, sizeof tb, "%.2f", static_cast<double>(b));
    return std::strcmp(ta, tb) == 0;
}

} // namespace

void HeroCtrl::_Climb() {
    st = a->currentState(0);
    switch (climbState) {
    case ClimbState::Climb:
    case ClimbState::Area:
        ClimbTo();
        reset = false;
        break;
    case ClimbState::Top:
        isTop = false;
        PullUp();
        reset = false;
        break;
    case ClimbState::Corner:
        CornerLerp(climbSpeed);
        reset = false;
        break;
    case ClimbState::Wall:
        WallClimb();
        reset = false;
        break;
    case ClimbState::Edge:
        EdgeClimb();
        reset = false;
        break;
    case ClimbState::None:
        if (!reset) ExitClimb();
        CheckClimb();
        break;
    }
    if (doJumpDown) {
        // Comes after the switch so that a jump overrides whatever state the handler chose.
        climbState = ClimbState::None;
        jumpOffNext = v != 0;
    }
    if (!a->inTransition(0)) {
        if (st.isTag("Jump")) a->setBool("Jump", false);
        if (st.isTag("Oh")) {
            a->setBool("Overhang", false);
            isOverhang = false;
        }
    }
}

void HeroCtrl::MatchP(float dist, float desiredDist, host::Vec3 positive, host::Vec3 negative) {
    // The slow move divides by the speed, which only code can set to 0 or below: such a speed
    // keeps no distance, as its fast move would be 0 too.
    if (sameToTwoDecimals(dist, desiredDist) || !(smoothDistanceSpeed > 0)) return;
    const float s = climbSpeed * world().time().fixedDeltaTime();
    const float fast = s * smoothDistanceSpeed * 2;
    const float slow = s / (smoothDistanceSpeed / 1.5f);
    if (dist > desiredDist)
        hero->translate(positive * (dist > desiredDist + 0.1f ? fast : slow), host::Space::Self);
    else if (dist < desiredDist)
        hero->translate(negative * (dist < desiredDist - 0.1f ? fast : slow), host::Space::Self);
}

void HeroCtrl::ExitClimb() {
    if (!animCtrl.climb) return;
    if (rb) rb->isKinematic = false;
    isTop = false;
    isOverhang = false;
    // A held object that has gone leaves the hero's heading as it is.
    if (curT) hero->setRotation(hero_climb::yawOnly(curT->rotation()));
    // Cleared after its rotation is read; the next grab then takes a fresh anchor, even on the
    // same object.
    curT = nullptr;
    climbState = ClimbState::None;
    a->setController(animCtrl.baseC);
    baseState = BaseState::Base;
    reset = true;
}
