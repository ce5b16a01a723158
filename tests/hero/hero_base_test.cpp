// Base mode on the real physics world and animator: walking on root motion,
// gaits, jumping and landing, turning, the one-shot actions, and the flags
// reset once the animation has taken them up.
#include "hero_controllers.h"
#include "hero_fixture.h"

#include <cmath>

using host::Key;
using host::Vec3;

using HeroBaseTest = HeroTest;

namespace {

// Heading about the vertical axis in degrees. Callers subtract two readings, so the heading at the
// start does not matter.
float yaw(const host::GameObject& o) { return o.transform().eulerAngles().y; }

} // namespace

// 2 s of "Vertical" 1 in each gait covers that gait's speed x moveSpeed x 2 s.
TEST_F(HeroBaseTest, TheHeroWalksForwardOnRootMotionInEachGait) {
    // A gait with Key::None is the one the hero is in without pressing anything. The speeds are
    // per unit of moveSpeed, which the test multiplies in below.
    struct Case {
        const char* gait;
        Key key;
        const char* state;
        float speed;
    } cases[] = {
        {"default", Key::None, "MoveTree.Move", hero_test::kMoveSpeed},
        {"walking", Key::X, "WalkTree.TreeW", hero_test::kWalkSpeed},
        {"sneaking", Key::V, "SneakTree.TreeSn", hero_test::kSneakSpeed},
        {"sprinting", Key::LeftShift, "SprintTree.TreeS", hero_test::kSprintSpeed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gait);
        fresh();
        HeroCtrl& h = buildHero();
        run(0.2f);
        if (c.key != Key::None) press(c.key);
        // Gives the gait's state time to become current, so the start position is read in the gait
        // under test and no change of gait falls inside the measured distance.
        run(0.3f);
        EXPECT_EQ(stateName(), c.state);
        const Vec3 start = position();
        axis("Vertical", 1);
        // 100 steps of 0.02 s make the 2 s. Ground contact is checked on every step, because a
        // short loss of it would not show in the end position.
        for (int i = 0; i < 100; ++i) {
            step();
            ASSERT_TRUE(h.Grounded()) << "frame " << i;
        }
        const Vec3 moved = position() - start;
        const float expected = c.speed * h.moveSpeed * 2;
        // The margin is a fifth of the expected distance, so slow gaits are held to the same
        // relative accuracy as fast ones.
        EXPECT_NEAR(moved.z, expected, expected * 0.2f);
        EXPECT_NEAR(moved.x, 0, 0.05f);
        EXPECT_NEAR(position().y, 0, 0.05f);
        EXPECT_EQ(stateName(), c.state);
    }
}

TEST_F(HeroBaseTest, AGaitKeyAgainStopsThatGaitOnly) {
    buildHero();
    press(Key::X);
    run(0.4f);
    ASSERT_EQ(stateName(), "WalkTree.TreeW");
    animator().setBool("Sneaking", true); // a stray flag the toggle leaves alone
    press(Key::X);
    EXPECT_FALSE(flag("Walking"));
    EXPECT_TRUE(flag("Sneaking"));
    // Another gait's key switches over and clears the rest.
    press(Key::LeftShift);
    EXPECT_TRUE(flag("Sprinting"));
    EXPECT_FALSE(flag("Sneaking"));
    EXPECT_FALSE(flag("Walking"));
}

TEST_F(HeroBaseTest, AJumpRisesAndLands) {
    HeroCtrl& h = buildHero();
    run(0.5f);
    press(Key::Space);
    EXPECT_GT(body().velocity().y, 3);
    float top = 0;
    bool left = false;
    // The hero is back on the ground when the 2 s are over, so the peak height and the loss of
    // contact have to be collected on the way.
    for (int i = 0; i < 100; ++i) {
        step();
        top = std::max(top, position().y);
        left = left || !h.Grounded();
    }
    EXPECT_TRUE(left);
    EXPECT_GT(top, 0.6f);
    EXPECT_TRUE(h.Grounded());
    EXPECT_NEAR(position().y, 0, 0.05f);
    EXPECT_FALSE(flag("Jump"));
    EXPECT_EQ(stateName(), "MoveTree.Move");
    EXPECT_EQ(h.baseState, BaseState::Base);
}

// The flag and the upward push are separate effects: from the move state both happen, from the
// ledge jump only the flag is raised, and during a jump or a landing the key does neither.
TEST_F(HeroBaseTest, JumpDependsOnTheStatePlaying) {
    struct Case {
        const char* state;
        bool flag;
        bool rises;
    } cases[] = {
        {"MoveTree.Move", true, true},
        {"Jump.LedgeJump", true, false},
        {"Jump.Jump", false, false},
        {"Jump.Land", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        fresh();
        buildHero();
        run(0.3f);
        // Near its end: the next update starts the cross-fade out of it, so the
        // state is still current, and the end-of-step reset waits, at the press.
        animator().play(c.state, -1, 0.99f);
        // This step starts the cross-fade, so the key has to go down after it for the press to
        // meet a state that is fading out.
        step();
        world().input().keyDown(Key::Space);
        step();
        world().input().keyUp(Key::Space);
        EXPECT_EQ(stateName(), c.state);
        // Comparing against the expected bool checks both directions: a missing push fails a row
        // that should rise, and an unwanted one fails the others.
        EXPECT_EQ(body().velocity().y > 2, c.rises);
        EXPECT_EQ(flag("Jump"), c.flag);
    }
}

TEST_F(HeroBaseTest, TurnsWithMouseXUnlessShiftOrSwitchedOff) {
    struct Case {
        const char* what;
        bool shift;
        bool canRotate;
        float turn;
    } cases[] = {
        {"turning", false, true, 1.5f},
        {"left shift held", true, true, 0},
        {"rotation switched off", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        HeroCtrl& h = buildHero();
        h.canRotate = c.canRotate;
        run(0.2f);
        axis("Mouse X", 1);
        if (c.shift) hold(Key::LeftShift);
        // Read after the inputs are set but before they are stepped, so the difference is the turn
        // of exactly one step.
        const float before = yaw(hero());
        step();
        // 1 x 150 x 0.5 x 0.02 degrees.
        EXPECT_NEAR(yaw(hero()) - before, c.turn, 1e-3f);
    }
}

TEST_F(HeroBaseTest, TurnsInTheAir) {
    HeroCtrl& h = buildHero();
    // A kinematic body is not pulled down by gravity, so the hero stays at height 3 for both
    // steps.
    body().isKinematic = true;
    body().setPosition({0, 3, 0});
    axis("Mouse X", 1);
    // Lets the hero notice that it has left the ground. Only the turn of the next step, taken
    // wholly in the air, is measured.
    step();
    ASSERT_FALSE(h.Grounded());
    const float before = yaw(hero());
    step();
    EXPECT_NEAR(yaw(hero()) - before, 1.5f, 1e-3f);
}

// Whether the step ended early is read from three things that would otherwise happen in it: the
// jump on Space, the turn from the mouse axis and the clearing of the "Dance" flag.
TEST_F(HeroBaseTest, CWithoutAWeaponEndsTheStep) {
    struct Case {
        WeaponState weapon;
        bool ends;
    } cases[] = {{WeaponState::None, true}, {WeaponState::Unarmed, true}, {WeaponState::Throw, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.weapon));
        fresh();
        HeroCtrl& h = buildHero();
        run(0.3f);
        h.weaponState = c.weapon;
        // The flag is raised while its own state plays, which is when the reset clears it. A flag
        // that survives the step therefore means the reset was not reached.
        animator().play("Dance.Dance1");
        animator().setBool("Dance", true);
        axis("Mouse X", 1);
        const float before = yaw(hero());
        world().input().keyDown(Key::C);
        world().input().keyDown(Key::Space);
        step();
        world().input().keyUp(Key::C);
        world().input().keyUp(Key::Space);
        // Ended: no jump, no turn, no reset.
        EXPECT_EQ(body().velocity().y > 2, !c.ends);
        // A full step at axis 1 turns 1.5 degrees, so 1 separates a turn from none.
        EXPECT_EQ(std::abs(yaw(hero()) - before) > 1, !c.ends);
        EXPECT_EQ(flag("Dance"), c.ends);
        EXPECT_EQ(h.baseState, BaseState::Base);
    }
}

TEST_F(HeroBaseTest, SwitchedOffFlyingOrClimbingEndsTheStepOnItsKey) {
    for (Key key : {Key::Z, Key::E}) {
        SCOPED_TRACE(static_cast<int>(key));
        fresh();
        HeroCtrl& h = buildHero();
        h.canFly = false;
        h.canClimb = false;
        run(0.3f);
        world().input().keyDown(key);
        world().input().keyDown(Key::Space);
        step();
        // Space goes down in the same step, and a jump would leave more than 3 here, as the jump
        // test shows. Less than 1 means the step ended before the jump.
        EXPECT_LT(body().velocity().y, 1);
        EXPECT_EQ(h.baseState, BaseState::Base);
    }
}

TEST_F(HeroBaseTest, DanceActionsAndTheirResets) {
    // Where two keys are listed they go down together and the first one wins: H with J gives
    // variant 1, while J alone gives 2. The pairs overlap, so they also fix the order K, L, P, G.
    struct Case {
        std::vector<Key> keys;
        const char* flag;
        int variant; // 0: "RandomM" untouched
        const char* state;
    } cases[] = {
        {{Key::H, Key::J}, "Dance", 1, "Dance.Dance1"}, {{Key::J}, "Dance", 2, "Dance.Dance2"},
        {{Key::K, Key::L}, "Dance", 3, "Dance.Dance3"}, {{Key::L, Key::P}, "Pull", 0, "Action.Pull"},
        {{Key::P, Key::G}, "Push", 0, "Action.Push"},   {{Key::G}, "Throw", 0, "Action.Throw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        fresh();
        buildHero();
        run(0.3f);
        for (Key k : c.keys)
            world().input().keyDown(k);
        step();
        for (Key k : c.keys)
            world().input().keyUp(k);
        EXPECT_TRUE(flag(c.flag));
        if (c.variant) {
            EXPECT_EQ(animator().getInteger("RandomM"), c.variant);
        }
        // The losing key of a pair must not leave its own flag behind, as "Pull" would be if L and
        // P both acted.
        for (const char* other : {"Dance", "Pull", "Push", "Throw"})
            if (std::string_view(other) != c.flag) {
                EXPECT_FALSE(flag(other)) << other;
            }
        // Long enough for the transition into the action to finish. The flag is cleared only after
        // that, so a shorter wait could still find it set.
        run(0.3f);
        EXPECT_EQ(stateName(), c.state);
        EXPECT_FALSE(flag(c.flag)); // taken up by the state, then cleared
    }
}

TEST_F(HeroBaseTest, MouseButtonsPunchAndKickOnlyWithAWeaponState) {
    struct Case {
        WeaponState weapon;
        int button;
        const char* flag;
        bool set;
    } cases[] = {
        {WeaponState::None, 0, "Attack1", false},
        {WeaponState::None, 1, "Attack2", false},
        {WeaponState::Unarmed, 0, "Attack1", true},
        {WeaponState::Throw, 1, "Attack2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " weapon " + std::to_string(static_cast<int>(c.weapon)));
        fresh();
        HeroCtrl& h = buildHero();
        run(0.3f);
        h.weaponState = c.weapon;
        // A stray gait flag that tells the outcomes apart: an accepted attack clears it, an
        // ignored click leaves it alone.
        animator().setBool("Walking", true);
        click(c.button);
        EXPECT_EQ(flag(c.flag), c.set);
        EXPECT_EQ(flag("Walking"), !c.set);
    }
}

TEST_F(HeroBaseTest, HoldingTheButtonPastSeventyPercentChainsThePunch) {
    HeroCtrl& h = buildHero();
    run(0.3f);
    h.weaponState = WeaponState::Unarmed;
    // Gives up after 100 steps, or 2 s, and then asks once more, so a condition met by the last
    // step still counts.
    auto stepUntil = [&](auto done) {
        for (int i = 0; i < 100 && !done(); ++i)
            step();
        return done();
    };
    // 0.75 lies a little past the 70 % mark, so the decision to keep or drop the flag has already
    // been made when this turns true.
    auto late = [&] {
        return stateName() == "PunchCombo.Punch1" && animator().currentState(0).normalizedTime > 0.75f;
    };
    holdMouse(0);
    ASSERT_TRUE(stepUntil(late));
    EXPECT_TRUE(flag("Attack1")); // held: kept up past 70 %
    ASSERT_TRUE(stepUntil([&] { return stateName() == "PunchCombo.Punch2"; }));
    // Lets the cross-fade into the second blow end, since flags are not reset during a transition.
    run(0.2f);
    EXPECT_FALSE(flag("Attack1")); // the second blow clears it
    releaseMouse(0);
    ASSERT_TRUE(stepUntil([&] { return stateName() == "MoveTree.Move"; }));

    // A click without holding ends after the first blow.
    click(0);
    ASSERT_TRUE(stepUntil(late));
    EXPECT_FALSE(flag("Attack1"));
    // Waits only for the first blow to be left, not for a particular successor, so a wrongly
    // chained second blow shows up in the state check below.
    ASSERT_TRUE(stepUntil([&] { return stateName() != "PunchCombo.Punch1"; }));
    run(0.2f);
    EXPECT_EQ(stateName(), "MoveTree.Move");
}

TEST_F(HeroBaseTest, StandUpEvadeAndWallRunFlagsAreClearedByTheirStates) {
    HeroCtrl& h = buildHero();
    run(0.3f);
    // All four are raised though only the left evade plays, which shows that one evade state
    // clears the whole group.
    for (const char* f : {"Evade_F", "Evade_B", "Evade_L", "Evade_R"})
        animator().setBool(f, true);
    animator().play("Evade.Evade_L");
    step();
    for (const char* f : {"Evade_F", "Evade_B", "Evade_L", "Evade_R"})
        EXPECT_FALSE(flag(f)) << f;

    animator().setBool("StandUp", true);
    animator().play("StandUp.StandUp");
    step();
    EXPECT_FALSE(flag("StandUp"));
    // The stand-up state also leaves this number at 3, the same variant that the K dance sets.
    EXPECT_EQ(animator().getInteger("RandomM"), 3);

    for (const char* f : {"WallRunL", "WallRunR", "WallRunUp"})
        animator().setBool(f, true);
    animator().play("WallRun.RunL");
    step();
    // The flags are cleared here with the hero standing on the ground, so the result does not
    // depend on being airborne.
    ASSERT_TRUE(h.Grounded());
    for (const char* f : {"WallRunL", "WallRunR", "WallRunUp"})
        EXPECT_FALSE(flag(f)) << f;
}

TEST_F(HeroBaseTest, ResetsWaitForTheEndOfATransition) {
    buildHero();
    run(0.3f);
    // At its end the dance starts fading out; its flag is not cleared meanwhile.
    animator().play("Dance.Dance1", -1, 0.99f);
    step();
    ASSERT_TRUE(animator().inTransition(0));
    // Raised only once the fade is under way, so no earlier reset can have touched it. The dance
    // is still the current state after the next step, so only the transition holds the reset back.
    animator().setBool("Dance", true);
    step();
    EXPECT_EQ(stateName(), "Dance.Dance1");
    EXPECT_TRUE(flag("Dance"));
}

// The hero is held in the air for a while, then put back on the ground.
TEST_F(HeroBaseTest, LandingTimer) {
    // The time in the air and on the ground adds up. For the hop of 9 steps, 9 more on the ground
    // make 0.36 s and the flag is still down, while 13 make 0.44 s and it is up.
    struct Case {
        const char* what;
        int airSteps; // of 0.02 s
        bool canLandOnLanding;
        int stillFalse, nowTrue; // ground steps, for a hop that lands without it
    } cases[] = {
        {"short hop", 5, false, 13, 17}, // 0.4 s in all reached between 0.36 and 0.44
        {"hop just under 0.2 s", 9, false, 9, 13},
        {"long enough", 12, true, 0, 0},
        {"timer stops above 0.3 s", 30, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        HeroCtrl& h = buildHero();
        run(0.5f);
        ASSERT_TRUE(flag("CanLand"));
        body().isKinematic = true;
        body().setPosition({0, 2, 0});
        step(c.airSteps);
        ASSERT_FALSE(h.Grounded());
        // One step past 0.3 is 0.32. The row with 30 air steps would read 0.6 if the timer kept
        // counting.
        EXPECT_LE(HeroCtrlAccess::groundTime(h), 0.32f + 1e-4f);
        EXPECT_EQ(flag("CanLand"), c.canLandOnLanding);
        body().setPosition({0, 0, 0});
        // Zero marks the rows whose flag is already up in the air. One ground step is enough to
        // see that landing keeps it.
        if (c.nowTrue) {
            step(c.stillFalse);
            EXPECT_FALSE(flag("CanLand"));
            step(c.nowTrue - c.stillFalse);
        } else {
            step();
        }
        EXPECT_TRUE(flag("CanLand"));
        // The timer goes back to zero once the flag is up on the ground, ready for the next time
        // in the air.
        step();
        EXPECT_FLOAT_EQ(HeroCtrlAccess::groundTime(h), 0);
    }
}

TEST_F(HeroBaseTest, BalancingOnLayerNine) {
    // The beam is 0.5 high around y = 0.25, so its top is at 0.5 and the hero, placed at 0.6,
    // drops 0.1 onto it. The ground's top is at 0.
    load(R"({"name": "beam", "objects": [
        {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [50, 1, 50]}]},
        {"name": "Beam", "layer": 9, "position": [0, 0.25, 5],
         "components": [{"type": "BoxCollider", "size": [0.4, 0.5, 4]}]},
        {"name": "Camera", "tag": "MainCamera"}]})");
    HeroCtrl& h = buildHero({.position = {0, 0.6f, 5}});
    run(0.5f);
    ASSERT_TRUE(h.Grounded());
    EXPECT_TRUE(flag("Balancing"));
    // The beam reaches only 0.2 to each side, so x = 3 is plain ground, which is not on layer 9.
    body().setPosition({3, 0, 0});
    run(0.3f);
    EXPECT_FALSE(flag("Balancing"));
}

TEST_F(HeroBaseTest, AJumpOffAClimbRaisesJumpOnTheFirstAirborneStep) {
    HeroCtrl& h = buildHero();
    run(0.3f);
    // Set by hand in place of a real climb, so the test covers only how base mode uses up the
    // request.
    HeroCtrlAccess::jumpOffNext(h) = true;
    step();
    EXPECT_TRUE(HeroCtrlAccess::jumpOffNext(h)); // grounded: kept
    body().isKinematic = true;
    body().setPosition({0, 2, 0});
    step();
    // Raising "Jump" and dropping the request happen in the same step, so one jump off raises the
    // flag once.
    EXPECT_FALSE(HeroCtrlAccess::jumpOffNext(h));
    EXPECT_TRUE(flag("Jump"));
}
