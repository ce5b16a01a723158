/*
 * Runs one physics step with a weapon drawn: it can put the weapon away, starts evasion, jumps,
 * attacks and gaits on the ground, and turns and wall-runs in the air. Animator flags raised in
 * one step are lowered in a later one, once the state snapshot shows that their animation is
 * playing.
 */
#include "hero/hero_ctrl.h"
#include "hero/hero_weapon_table.h"

#include "host/transform.h"

namespace {

// The blow of a combo keeps its flag while the button is held past 40 %;
// the last blow always clears it.
bool comboBlowDone(const host::AnimatorStateInfo& st, const char* first, const char* second, const char* last,
                   bool held) {
    // At 0.5 of the first blow, a released button gives true and a held one false, so holding
    // leads on to the next blow.
    if (st.isName(last)) return true;
    return (st.isName(first) || st.isName(second)) && st.normalizedTime > 0.4f && !held;
}

} // namespace

void HeroCtrl::_Combat() {
    if (doCombat && canDrawHolster) {
        if (const arms::WeaponModels* w = arms::weaponModels(weaponState)) {
            // The holster model is passed as the one to show and the hand model as the one to
            // hide.
            startRoutine(DrawHolster(w->holsterDelay, arms::renderer(weapons.*w->holster),
                                     arms::renderer(weapons.*w->hand)),
                         "DrawHolster");
            a->setBool(w->flag, false);
            baseState = BaseState::Base;
        } else if (weaponState != WeaponState::Throw) {
            // A weapon without models ends the step here, except Throw, which carries on in
            // Combat.
            return;
        }
    }
    if (canEvade && !isDoubleTap) startRoutine(DoubleTap(doubleTapSpeed, coolDownSec_Evade), "DoubleTap");
    st = a->currentState(0);

    if (grounded) {
        if (doJumpDown && !st.isTag("Jump") && !st.isTag("Land")) {
            a->setBool("Jump", true);
            rb->setVelocity(hero->up() * jumpHeight);
        }
        // Only the vertical speed is kept, so a jump set just above survives while sideways drift
        // is dropped; onAnimatorMove supplies the walking.
        if (!rb->isKinematic) rb->setVelocity({0, rb->velocity().y, 0});
        if (canRotate && !doLShift) turn();
        const char* attack = nullptr;
        if (doAtk1Down && !st.isTag("Attack1"))
            attack = "Attack1";
        else if (doAtk2Down && !st.isTag("Attack2"))
            attack = "Attack2";
        // An attack stops all gaits. If both buttons go down together, the first attack wins
        // unless it is already playing.
        if (attack) {
            a->setBool(attack, true);
            a->setBool("Walking", false);
            a->setBool("Sprinting", false);
            a->setBool("Sneaking", false);
        }
        if (doWalk)
            toggleGait("Walking", st.isTag("WalkTree"));
        else if (doSprint)
            toggleGait("Sprinting", st.isTag("SprintTree"));
        else if (doSneak)
            toggleGait("Sneaking", st.isTag("SneakTree"));
        WallGround();
        landingTimerGrounded();
    } else {
        landingTimerAirborne();
        if (canRotate) turn();
        WallRun();
    }

    // During a blend the snapshot does not yet settle which state is playing, so no flag is
    // lowered.
    if (a->inTransition(0)) return;
    if (st.isTag("Jump") || st.isTag("LedgeJump")) a->setBool("Jump", false);
    if (st.isTag("Shoot") && !doAtk1) a->setBool("Attack1", false);
    if (comboBlowDone(st, "SwordCombo_L.slash1", "SwordCombo_L.slash2", "SwordCombo_L.slash2.5", doAtk1))
        a->setBool("Attack1", false);
    if (comboBlowDone(st, "SwordCombo_R.slash3", "SwordCombo_R.slash4", "SwordCombo_R.slash5", doAtk2))
        a->setBool("Attack2", false);
    if (st.isTag("Evade")) clearEvadeFlags();
    if (st.isTag("WallRun") && grounded) clearWallRunFlags();
}
