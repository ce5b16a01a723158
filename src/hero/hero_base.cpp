/*
 * Runs one step of the hero's base state: one-shot actions, then ground or air movement, then
 * clean-up of animator flags. The flags work as requests: input sets them, and the last part
 * resets them once the current state shows that the animation has begun. Some refused actions
 * return early and end the whole step, movement and clean-up included. groundTime is shared by the
 * two landing timers, which decide when CanLand is set.
 */
#include "hero/hero_ctrl.h"

#include "host/world.h"

#include <string_view>

namespace {

bool drawable(WeaponState w) {
    return w == WeaponState::Sword || w == WeaponState::Bow || w == WeaponState::Rifle ||
           w == WeaponState::Pistol;
}

} // namespace

void HeroCtrl::_Base() {
    // One-shot actions: the first that applies runs.
    if (doNextWeapon && canNextWeapon) {
        startRoutine(NextWeapon());
    } else if (doCombat && canDrawHolster) {
        // With None or Unarmed there is nothing to draw, and the return skips the rest of the
        // step.
        if (drawable(weaponState))
            DrawWeapon();
        else if (weaponState == WeaponState::None || weaponState == WeaponState::Unarmed)
            return;
    } else if (doDance1 || doDance2 || doDance3) {
        a->setBool("Dance", true);
        // RandomM selects the dance, 1 to 3; if several are requested, the lowest number wins.
        a->setInteger("RandomM", doDance1 ? 1 : doDance2 ? 2 : 3);
    } else if (doPullLever) {
        a->setBool("Pull", true);
    } else if (doPushButton) {
        a->setBool("Push", true);
    } else if (doThrow) {
        a->setBool("Throw", true);
    } else if (doFly) {
        if (!canFly) return;
        TakeOff();
    } else if (doClimb) {
        if (!canClimb) return;
        CheckClimb();
        if (climbState != ClimbState::None) swapController(animCtrl.climb, BaseState::Climb, true);
    }

    if (canEvade && !isDoubleTap) startRoutine(DoubleTap(doubleTapSpeed, coolDownSec_Evade));
    RagdollStartCheck();
    // Read after the actions and before the tag and name tests below, which depend on it.
    st = a->currentState(0);

    if (grounded) {
        if (doJumpDown && canJump && !st.isTag("Jump") && !st.isTag("Land")) {
            a->setBool("Jump", true);
            // In a LedgeJump state the jump flag is set but no upward speed is given.
            if (!st.isTag("LedgeJump")) rb->setVelocity(hero->up() * jumpHeight);
        }
        // On the ground only root motion moves the hero sideways.
        if (!rb->isKinematic) rb->setVelocity({0, rb->velocity().y, 0});
        if (canRotate && !doLShift) turn();
        if (weaponState != WeaponState::None) {
            bool attack = false;
            if (doAtk1Down && !st.isName("PunchCombo.Punch1")) {
                a->setBool("Attack1", true);
                attack = true;
            } else if (doAtk2Down && !st.isName("KickCombo.Kick1")) {
                a->setBool("Attack2", true);
                attack = true;
            }
            // An attack drops all three gaits, so the hero does not go on walking, sprinting or
            // sneaking through it.
            if (attack) {
                a->setBool("Walking", false);
                a->setBool("Sprinting", false);
                a->setBool("Sneaking", false);
            }
        }
        if (doWalk) {
            toggleGait("Walking", st.isName("WalkTree.TreeW"));
        } else if (doSprint) {
            toggleGait("Sprinting", st.isName("SprintTree.TreeS"));
        } else if (doSneak) {
            toggleGait("Sneaking", st.isName("SneakTree.TreeSn"));
        }
        WallGround();
        a->setBool("Balancing", groundHit.collider && groundHit.collider->gameObject().layer() == 9);
        landingTimerGrounded();
    } else {
        landingTimerAirborne();
        if (canRotate) turn();
        WallRun();
        if (jumpOffNext) {
            a->setBool("Jump", true);
            jumpOffNext = false;
        }
    }

    // During a transition the current state is still the one being left, so clearing flags now
    // could withdraw a request before its animation starts.
    if (a->inTransition(0)) return;
    // Flags the animation has taken up.
    if (st.isTag("Jump") || st.isTag("LedgeJump")) {
        a->setBool("Jump", false);
    } else if (st.isTag("Dance")) {
        a->setBool("Dance", false);
    } else if (st.isTag("Action")) {
        a->setBool("Pull", false);
        a->setBool("Push", false);
        a->setBool("Throw", false);
    } else if (st.isTag("StandUp")) {
        a->setInteger("RandomM", 3);
        a->setBool("StandUp", false);
    }
    // Holding the button past 70% of Punch1 keeps Attack1 set for the follow-up; releasing it
    // clears the flag. Punch2 clears it in any case. Kicks work the same way.
    if ((st.isName("PunchCombo.Punch1") && st.normalizedTime > 0.7f && !doAtk1) ||
        st.isName("PunchCombo.Punch2"))
        a->setBool("Attack1", false);
    if ((st.isName("KickCombo.Kick1") && st.normalizedTime > 0.7f && !doAtk2) || st.isName("KickCombo.Kick2"))
        a->setBool("Attack2", false);
    if (st.isTag("Evade")) clearEvadeFlags();
    if (st.isTag("WallRun") && grounded) clearWallRunFlags();
}

// Asking for the gait that is already playing turns it off. Otherwise the chosen one is set and
// the other two cleared, so Sneaking during Walking leaves just Sneaking.
void HeroCtrl::toggleGait(const char* gait, bool playing) {
    if (playing) {
        a->setBool(gait, false);
        return;
    }
    for (const char* g : {"Walking", "Sprinting", "Sneaking"})
        a->setBool(g, g == std::string_view(gait));
}

void HeroCtrl::clearEvadeFlags() {
    for (const char* f : {"Evade_F", "Evade_B", "Evade_L", "Evade_R"})
        a->setBool(f, false);
}

void HeroCtrl::clearWallRunFlags() {
    for (const char* f : {"WallRunL", "WallRunR", "WallRunUp"})
        a->setBool(f, false);
}

void HeroCtrl::turn() {
    // With mX at 1, rotSpeed at 100 and a 0.02 s step, this turns the hero by 1 degree.
    hero->rotate(host::Vec3::up(), mX * rotSpeed * 0.5f * world().time().fixedDeltaTime(), host::Space::Self);
}

// While CanLand is set the timer stays at zero, ready for the next fall. Otherwise it counts on
// from its airborne value and sets CanLand at 0.4 s.
void HeroCtrl::landingTimerGrounded() {
    if (a->getBool("CanLand")) {
        groundTime = 0;
        return;
    }
    groundTime += world().time().fixedDeltaTime();
    if (groundTime >= 0.4f) a->setBool("CanLand", true);
}

// CanLand is off for the first 0.2 s in the air, so a short hop does not count as a landing.
// Counting stops once the timer has passed 0.3 s, and CanLand then keeps its value.
void HeroCtrl::landingTimerAirborne() {
    if (groundTime > 0.3f) return;
    groundTime += world().time().fixedDeltaTime();
    a->setBool("CanLand", groundTime >= 0.2f);
}
