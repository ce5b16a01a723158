// The Combat step: sword combos and shooting through the real animator, the
// holster key, jumping, gaits and the flag resets.
#include "hero_fixture.h"

#include <string>
#include <vector>

using host::Key;

namespace {

// Each test builds a hero already in Combat through armed(), feeds it keys or mouse buttons,
// advances the world step by step, then reads the animator's state, tag and flags back. Flags
// raised by the hero's step pick the animator's transitions, and the tag of the state that then
// plays makes the hero lower those flags again, so most checks come in pairs around a few steps.
// Table-driven tests call fresh() before each armed() so that no flag or held button carries over
// between cases.
class HeroCombatTest : public HeroTest {
protected:
    // A hero standing in Combat with `weapon` drawn, as a draw leaves it.
    HeroCtrl& armed(WeaponState weapon, const char* drawnFlag) {
        HeroCtrl& h = buildHero({.configure = [&](HeroCtrl& c) {
            c.baseState = BaseState::Combat;
            c.weaponState = weapon;
            // Two records of the weapon have to agree: weaponState steers the hero's own step,
            // while this animator flag selects the attack state. Without it Attack1 would lead to
            // PunchCombo.Punch1 instead of a slash or a shot.
            c.transform().gameObject().getComponent<host::Animator>()->setBool(drawnFlag, true);
        }});
        run(0.2f);
        return h;
    }
    // The states played over `seconds`, each once in order.
    std::vector<std::string> statesOver(float seconds) {
        std::vector<std::string> out;
        const int frames = static_cast<int>(seconds * 50);
        for (int i = 0; i < frames; ++i) {
            step();
            // Only consecutive repeats are dropped, so a state that is left and entered again is
            // listed twice, as MoveTree.Move is at both ends of a combo.
            if (out.empty() || out.back() != stateName()) out.push_back(stateName());
        }
        return out;
    }
};

struct ComboCase {
    const char* what;
    int button;
    bool held;
    const char* flag;
    std::vector<std::string> states;
};

TEST_F(HeroCombatTest, SwordCombosChainWhileTheButtonIsHeld) {
    const ComboCase cases[] = {
        {"left, held: three blows",
         0,
         true,
         "Attack1",
         {"MoveTree.Move", "SwordCombo_L.slash1", "SwordCombo_L.slash2", "SwordCombo_L.slash2.5",
          "MoveTree.Move"}},
        {"left, clicked: one blow",
         0,
         false,
         "Attack1",
         {"MoveTree.Move", "SwordCombo_L.slash1", "MoveTree.Move"}},
        {"right, held: three blows",
         1,
         true,
         "Attack2",
         {"MoveTree.Move", "SwordCombo_R.slash3", "SwordCombo_R.slash4", "SwordCombo_R.slash5",
          "MoveTree.Move"}},
        {"right, clicked: one blow",
         1,
         false,
         "Attack2",
         {"MoveTree.Move", "SwordCombo_R.slash3", "MoveTree.Move"}},
    };
    for (const ComboCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        armed(WeaponState::Sword, "Sword");
        // The attack has to put Walking down. Left up, it would carry the hero from MoveTree.Move
        // into WalkTree.TreeW and add a state to the list.
        animator().setBool("Walking", true);
        if (c.held)
            holdMouse(c.button);
        else
            click(c.button);
        // Three held blows take about 0.45 + 0.45 + 0.67 = 1.57 s, so 3 s leaves time for an
        // unwanted fourth blow to show up in the list.
        std::vector<std::string> states = statesOver(3);
        EXPECT_FALSE(flag("Walking"));
        EXPECT_EQ(states, c.states);
        // The last blow, or a released button past 40 %, put the flag down.
        EXPECT_FALSE(flag(c.flag));
        // Released only after the checks, so in the held cases it is the last blow, not the
        // button, that lowered the flag.
        releaseMouse(c.button);
    }
}

TEST_F(HeroCombatTest, ComboFlagStaysUpUntilFortyPercentOfABlow) {
    armed(WeaponState::Sword, "Sword");
    click(0);
    step(3);
    ASSERT_EQ(stateName(), "SwordCombo_L.slash1");
    // slash1 lasts 0.5 s at the hero's playback speed: 40 % is 0.2 s in.
    while (animator().currentState(0).normalizedTime < 0.38f)
        step();
    EXPECT_TRUE(flag("Attack1"));
    // A 0.02 s step advances slash1 by 0.02 / 0.5 = 0.04, so three steps carry it from at least
    // 0.38 to at least 0.50, past the 0.4 mark.
    step(3);
    EXPECT_FALSE(flag("Attack1"));
}

struct ShotCase {
    WeaponState weapon;
    const char* drawn;
    const char* state;
};

TEST_F(HeroCombatTest, ShootingLastsAsLongAsTheButtonIsHeld) {
    const ShotCase cases[] = {
        {WeaponState::Bow, "Bow", "Shoot.Bow"},
        {WeaponState::Rifle, "Rifle", "Shoot.Rifle"},
        {WeaponState::Pistol, "Pistol", "Shoot.Pistol"},
    };
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(c.state);
        fresh();
        armed(c.weapon, c.drawn);
        holdMouse(0);
        // The longest shot clip lasts 0.5 / 1.2 = 0.42 s, so 1.5 s spans several loops and shows
        // that the end of a clip does not end the shooting.
        run(1.5f);
        EXPECT_EQ(stateName(), c.state);
        EXPECT_TRUE(flag("Attack1"));
        releaseMouse(0);
        step();
        EXPECT_FALSE(flag("Attack1"));
        run(0.3f);
        EXPECT_EQ(stateName(), "MoveTree.Move");
    }
}

TEST_F(HeroCombatTest, SecondAttackIsNotRestartedWhileItsBlowPlays) {
    armed(WeaponState::Sword, "Sword");
    click(1);
    step(3);
    ASSERT_EQ(stateName(), "SwordCombo_R.slash3");
    // About 0.3 s into a 0.5 s blow: past 40 %, so the flag is down, but before the 90 % exit, so
    // slash3 still plays.
    run(0.25f);
    ASSERT_FALSE(flag("Attack2"));
    click(1); // tagged "Attack2": ignored
    EXPECT_FALSE(flag("Attack2"));
}

struct HolsterKeyCase {
    const char* what;
    WeaponState weapon;
    bool jumps; // C and Jump pressed in the same step
    BaseState after;
};

TEST_F(HeroCombatTest, HolsterKeyByWeapon) {
    const HolsterKeyCase cases[] = {
        {"unarmed ends the step", WeaponState::Unarmed, false, BaseState::Combat},
        {"none ends the step", WeaponState::None, false, BaseState::Combat},
        {"throw goes on", WeaponState::Throw, true, BaseState::Combat},
        {"a sword is holstered and the step goes on", WeaponState::Sword, true, BaseState::Base},
    };
    for (const HolsterKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // The drawn flag is Sword in all four cases; only weaponState differs, so the outcome
        // depends on the hero's own state.
        HeroCtrl& h = armed(c.weapon, "Sword");
        hold(Key::Space);
        hold(Key::C);
        step();
        EXPECT_EQ(flag("Jump"), c.jumps);
        EXPECT_EQ(body().velocity().y > 1, c.jumps);
        EXPECT_EQ(h.baseState, c.after);
        release(Key::Space);
        release(Key::C);
    }
}

TEST_F(HeroCombatTest, JumpIgnoresCanJumpButNotAJumpInProgress) {
    HeroCtrl& h = armed(WeaponState::Rifle, "Rifle");
    h.canJump = false;
    press(Key::Space);
    EXPECT_TRUE(flag("Jump"));
    EXPECT_GT(body().velocity().y, 3);
    // 0.1 s in, Jump.Jump still has most of its 0.42 s to play, and its flag is already down, so a
    // second jump would be visible as the flag rising again.
    step(5);
    ASSERT_EQ(animator().currentState(0).tag, "Jump");
    ASSERT_FALSE(flag("Jump"));
    // Still near the ground, so grounded, but the jump state plays.
    press(Key::Space);
    EXPECT_FALSE(flag("Jump"));
}

TEST_F(HeroCombatTest, GaitTogglesFollowTheStateTag) {
    armed(WeaponState::Pistol, "Pistol");
    axis("Vertical", 1);
    press(Key::X);
    EXPECT_TRUE(flag("Walking"));
    run(0.5f);
    ASSERT_EQ(animator().currentState(0).tag, "WalkTree");
    press(Key::LeftShift);
    EXPECT_TRUE(flag("Sprinting"));
    EXPECT_FALSE(flag("Walking"));
    // No transition links WalkTree to SprintTree directly. The hero passes through MoveTree.Move,
    // two blends of 0.2 s, which 0.5 s covers.
    run(0.5f);
    ASSERT_EQ(animator().currentState(0).tag, "SprintTree");
    press(Key::LeftShift);
    EXPECT_FALSE(flag("Sprinting"));
    press(Key::V);
    EXPECT_TRUE(flag("Sneaking"));
}

TEST_F(HeroCombatTest, TurnsWithTheMouseUnlessShiftIsHeld) {
    armed(WeaponState::Sword, "Sword");
    axis("Mouse X", 1);
    step(10);
    // This is a quaternion component, the sine of half the yaw: 0.05 is a turn of nearly 6
    // degrees.
    const float turned = hero().transform().rotation().y;
    EXPECT_GT(std::abs(turned), 0.05f);
    hold(Key::LeftShift);
    step(10);
    EXPECT_FLOAT_EQ(hero().transform().rotation().y, turned);
}

TEST_F(HeroCombatTest, EvadeAndGroundedWallRunStatesPutTheirFlagsDown) {
    armed(WeaponState::Sword, "Sword");
    animator().setBool("Evade_F", true);
    // Only one evade can play, yet both flags must fall: the Evade tag clears the flags of other
    // directions too.
    animator().setBool("Evade_L", true);
    step(5);
    ASSERT_EQ(animator().currentState(0).tag, "Evade");
    EXPECT_FALSE(flag("Evade_F"));
    EXPECT_FALSE(flag("Evade_L"));

    // Forced, because the controller enters wall runs only from Jump.Jump or Jump.Fall, and this
    // hero stands on the ground.
    animator().play("WallRun.RunR", 0);
    animator().setBool("WallRunR", true);
    step();
    EXPECT_FALSE(flag("WallRunR"));
}

} // namespace
