/*
 * Moves the hero sideways along a held ledge and round its corners. EdgeClimb keeps the hanging
 * distance with MatchP, shimmies with the horizontal axis and probes sideways; a hit stores the
 * new object, its contact point and the side, which CornerLerp uses on the following steps until
 * the hero is turned to the new ledge and Edge resumes. With no held object, both fall back to
 * None.
 */
#include "hero/climb_frame.h"
#include "hero/hero_ctrl.h"
#include "host/world.h"

#include <cmath>

namespace {

// The hands' probe for a corner while moving sideways.
constexpr float kCornerProbeRadius = 0.2f;
constexpr float kCornerProbeReach = 0.4f;
constexpr float kCornerReach = 0.4f;
// Sideways speeds over the two halves of a shimmy cycle, per second.
constexpr float kShimmyFast = 0.9f;
constexpr float kShimmySlow = 0.3f;
// Local x past which the hero hangs at the ledge's end, and lets go.
constexpr float kHangEnd = 0.44f;
constexpr float kLetGo = 0.5f;
// Turn rates of a corner move: slow while far off the new ledge, fast near it.
constexpr float kNearCornerAngle = 15;
constexpr float kNearCornerRate = 15;
constexpr float kFarCornerRate = 4;
constexpr float kCornerDone = 0.01f;

} // namespace

void HeroCtrl::EdgeClimb() {
    if (!curT) {
        climbState = ClimbState::None;
        return;
    }
    const host::Vec3 local = hero_climb::localOf(*curT, *hero);
    MatchP(std::abs(local.z), climbOffsetToWall, host::Vec3::forward(), host::Vec3::back());
    MatchP(std::abs(local.y), heightOffsetToEdge, host::Vec3::up(), host::Vec3::down());
    if (isOverhang) a->setBool("Overhang", true);

    // Shimmying and pulling up wait until the overhang state and any blend are over.
    if (!st.isTag("Oh") && !a->inTransition(0)) {
        if (h != 0) {
            const bool right = h > 0;
            const host::Vec3 hands =
                hero->position() + hero->forward() * climbOffsetToWall + hero->up() * heightOffsetToEdge;
            host::RaycastHit hit;
            if (world().physics().sphereCast(hands, kCornerProbeRadius,
                                             right ? hero->right() : -hero->right(), hit, kCornerProbeReach,
                                             climbLayers, host::QueryTriggers::Ignore)) {
                nextPoint = hit.point;
                // The new ledge is current from here on, so the sideways move below already
                // follows its right axis, while local still describes the old one.
                curT = hit.transform;
                a->setBool(right ? "CornerR" : "CornerL", true);
                cornerReach = right ? kCornerReach : -kCornerReach;
                climbState = ClimbState::Corner;
            }
            // Moving left the shimmy's slow half comes first.
            const bool firstHalf = hero_climb::fractionalPart(st.normalizedTime) < 0.5f;
            const float dt = world().time().fixedDeltaTime();
            // The time counts whole loops, hence the fractional part: 3.7 is in the second half.
            // With a step of 0.02 s, moving right covers 0.018 in the first half and 0.006 in the
            // second.
            const float d = right ? dt * (firstHalf ? kShimmyFast : kShimmySlow)
                                  : -(dt * (firstHalf ? kShimmySlow : kShimmyFast));
            hero->setPosition(hero->position() + curT->right() * d);
        }
        if (isTop && doClimb) {
            a->setBool("Top", true);
            climbState = ClimbState::Top;
        }
    }

    // At a local x of 0.46 the hero hangs at the end but keeps hold; at 0.5 it lets go. The left
    // side mirrors this.
    if (local.x >= kHangEnd) {
        a->setBool("HangR", true);
        if (local.x >= kLetGo) climbState = ClimbState::None;
    } else if (local.x <= -kHangEnd) {
        a->setBool("HangL", true);
        if (local.x <= -kLetGo) climbState = ClimbState::None;
    } else {
        a->setBool("HangL", false);
        a->setBool("HangR", false);
        if (!a->inTransition(0)) CheckClimb();
    }
}

void HeroCtrl::CornerLerp(float speed) {
    if (!curT) {
        climbState = ClimbState::None;
        return;
    }
    // Rebuilt on each step from the hero's current axes, so the target swings round the contact
    // point as the hero turns.
    const host::Vec3 target = nextPoint + hero->right() * cornerReach - hero->forward() * climbOffsetToWall -
                              hero->up() * heightOffsetToEdge;
    const float offAngle = host::angle(hero->right(), curT->right());
    const float rate = offAngle <= kNearCornerAngle ? kNearCornerRate : kFarCornerRate;
    // EdgeClimb, which otherwise clears these flags, does not run during a corner move.
    a->setBool("HangL", false);
    a->setBool("HangR", false);

    // A share of what remains, not a fixed stride: with climbSpeed 0.7 and a step of 0.02 s it is
    // 0.056 far off and 0.21 within 15.
    const float f = rate * speed * world().time().fixedDeltaTime();
    hero->setPositionAndRotation(host::lerp(hero->position(), target, f),
                                 host::slerp(hero->rotation(), curT->rotation(), f));
    // The angle was measured before this step's turn, so the move ends one step after the hero has
    // lined up.
    if (offAngle > kCornerDone) return;
    MatchP(std::abs(hero_climb::localOf(*curT, *hero).z), climbOffsetToWall, host::Vec3::forward(),
           host::Vec3::back());
    a->setBool("CornerL", false);
    a->setBool("CornerR", false);
    climbState = ClimbState::Edge;
}
