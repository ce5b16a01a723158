/*
 * Carries the hero onto a hold that CheckClimb has found, up and down a wall's face, and over the
 * top. ClimbTo starts the matching animation, eases towards nextPoint and ends in Wall or Edge
 * according to the object's name. WallClimb passes to Edge near the top, and PullUp, timed by its
 * animation, ends in None so that the climb can be closed.
 */
#include "hero/climb_frame.h"
#include "hero/hero_ctrl.h"
#include "host/world.h"

#include <cmath>
#include <string>

namespace {

// Arrival distance of the move onto the hold.
constexpr float kArrival = 0.1f;
// Below this multiple of the hanging height the hero is on the wall's face,
// above it in the band where it hangs from the top.
constexpr float kTopBand = 1.1f;

} // namespace

void HeroCtrl::ClimbTo() {
    // isClimb is a one-shot request from CheckClimb. A hit 1.5 away on the upward sweep starts
    // "Climb"; one 0.6 away below starts "ClimbDownShort".
    if (isClimb) {
        const char* start =
            climbUp ? (climbLong ? "Climb" : "ClimbShort") : (climbLong ? "ClimbDown" : "ClimbDownShort");
        a->setBool(start, true);
        isClimb = false;
    }
    if (grounded && v < 0) climbState = ClimbState::None;
    if (st.isTag("Pre")) return;
    // A hold that has gone from the scene is let go.
    if (!curT) {
        climbState = ClimbState::None;
        return;
    }

    // nextPoint is where the hands go, so the hero's origin belongs below it and back from the
    // wall.
    const host::Vec3 target =
        nextPoint - hero->up() * heightOffsetToEdge - hero->forward() * climbOffsetToWall;
    const float dt = world().time().fixedDeltaTime();
    // Covers 0.154 of the remaining way per step of 0.02 s at the default speed. Easing alone does
    // not land exactly on the target, hence the arrival distance: from 1 away it takes 14 steps.
    hero->setPosition(host::lerp(hero->position(), target, dt * climbSpeed * 11));
    if (host::distance(hero->position(), target) > kArrival) return;

    a->setBool("Climb", false);
    a->setBool("ClimbShort", false);
    a->setBool("ClimbDown", false);
    a->setBool("ClimbDownShort", false);
    if (isOverhang) a->setBool("Overhang", true);
    const std::string& name = curT->gameObject().name();
    climbState = name == "climbArea" || name == "climbWall" ? ClimbState::Wall : ClimbState::Edge;
}

void HeroCtrl::PullUp() {
    if (!st.isTag("Top") || a->inTransition(0)) return;
    const float t = st.normalizedTime;
    const float dt = world().time().fixedDeltaTime();
    if (t > 1) {
        climbState = ClimbState::None;
        return;
    }
    // The clip's first 40 % lifts the hero, the next 20 % moves it forward, and after that the
    // body returns to physics.
    if (t <= 0.4f) {
        hero->translate(host::Vec3::up() * (dt * climbSpeed * 8), host::Space::Self);
        return;
    }
    if (t <= 0.6f)
        hero->translate(host::Vec3::forward() * (dt * climbSpeed * 2.5f), host::Space::Self);
    else if (rb && rb->isKinematic)
        rb->isKinematic = false;
    if (rb && !rb->isKinematic) rb->setVelocity({0, rb->velocity().y, 0});
}

void HeroCtrl::WallClimb() {
    if (grounded && v < 0) climbState = ClimbState::None;
    a->setBool("WallClimb", true);
    if (!curT) {
        climbState = ClimbState::None;
        return;
    }
    const host::Vec3 local = hero_climb::localOf(*curT, *hero);
    // With the default height the limit is 2.332: at a local height of 2.5 the hero stays on the
    // face, at 2.3 it changes to Edge.
    if (std::abs(local.y) < heightOffsetToEdge * kTopBand) {
        a->setBool("WallClimb", false);
        climbState = ClimbState::Edge;
        return;
    }

    // Done before the input test, so the wall distance is corrected even while the hero rests.
    MatchP(std::abs(local.z), climbOffsetToWall, host::Vec3::forward(), host::Vec3::back());
    if (v == 0) return;
    host::Vec3 target;
    if (v > 0) {
        target = hero->position() + hero->up();
    } else {
        target = hero->position() - hero->up();
        // Off the bottom of the wall, or feet on the ground: let go.
        if (!world().physics().raycast(hero->position(), hero->forward(), climbOffsetToWall, climbLayers,
                                       host::QueryTriggers::Ignore) ||
            grounded)
            climbState = ClimbState::None;
    }
    const float dt = world().time().fixedDeltaTime();
    // The target stays one unit ahead of the hero, so this lerp gives an even speed: 0.0182 per
    // step of 0.02 s.
    hero->setPosition(host::lerp(hero->position(), target, dt * climbSpeed * 1.3f));
}
