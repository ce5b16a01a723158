/*
 * Runs small scenes step by step and checks timed effects: how a form turns, how long the magic
 * flags stay raised, and when swapped buttons return. The tests set fields or call an attack
 * directly, then let simulated time pass with step(), 0.02 s at a time.
 */
#include "combat/dino_attacks.h"
#include "combat/fire_fixture.h"

namespace {
const char* kFormAndCompanion = R"(,
    {"name": "Robot", "components": [{"type": "Animator", "controller": "flags"}]},
    {"name": "Dino", "components": [{"type": "Animator", "controller": "flags"}]},
    {"name": "Look", "position": [10, 5, 0]})";
}

TEST_F(FireTest, AFocusedFormTurnsLevelTowardTheLookPoint) {
    for (bool focus : {true, false}) {
        SCOPED_TRACE(focus ? "focus" : "no focus");
        // Starts the second pass afresh, so the rotation reached with focus on cannot carry over
        // into the pass without focus.
        SetUp();
        build(2, kFormAndCompanion);
        Fire& f = fire();
        f.Focus = focus;
        f.Player = &object("Robot");
        f.LookPoint = &object("Look");
        f.SetDamping(5);
        step(100);
        const host::Quat facing = object("Robot").transform().rotation();
        if (focus) {
            // The look point is 5 up and 10 across, so a turn that followed its height would pitch
            // about 27 degrees and miss the 1 degree limit.
            EXPECT_LT(host::angle(facing, host::Quat::euler(0, 90, 0)), 1.0f) << "yaw only, toward +X";
        } else {
            EXPECT_EQ(facing, host::Quat::identity());
        }
    }
}

TEST_F(FireTest, TheMagicAttackRaisesBothFlagsForHalfASecond) {
    build(2, kFormAndCompanion);
    fire().Player = &object("Robot");
    fire().Dino = &object("Dino");
    auto* form = object("Robot").getComponent<host::Animator>();
    auto* dino = object("Dino").getComponent<host::Animator>();
    fire().MagicFire();
    step(20); // 0.4 s
    EXPECT_TRUE(form->getBool("magic"));
    EXPECT_TRUE(dino->getBool("fire"));
    step(10); // 0.6 s
    EXPECT_FALSE(form->getBool("magic"));
    EXPECT_FALSE(dino->getBool("fire"));
}

TEST_F(FireTest, AnAttackSwapsTheButtonSetsAndSwapsThemBackOneSecondAfterItStops) {
    load(R"({"name": "t", "objects": [{"name": "Move"}, {"name": "Bite", "active": false},
        {"name": "Attacks", "components": [{"type": "DinoAttacks", "RemoveButton": ["Move"], "ShowButtons": ["Bite"]}]}]})");
    auto& attacks = *object("Attacks").getComponent<DinoAttacks>();
    attacks.DoAttack();
    EXPECT_FALSE(object("Move").activeSelf());
    EXPECT_TRUE(object("Bite").activeSelf());
    attacks.StopAttack();
    // 45 steps are 0.9 s and the 10 below bring it to 1.1 s, so the checks stand on either side of
    // the one second delay.
    step(45);
    EXPECT_TRUE(object("Bite").activeSelf());
    step(10);
    EXPECT_TRUE(object("Move").activeSelf());
    EXPECT_FALSE(object("Bite").activeSelf());
}
