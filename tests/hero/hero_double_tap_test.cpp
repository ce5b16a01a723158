// Double-tap evasion: the dead time, the window counted in frame time, the
// four directions, and the lockout after an evade. 50 frames a second.
#include "hero_fixture.h"

using host::Key;

// Taps movement keys at counted frame distances and checks which evade flag rises. A first tap
// sets isDoubleTap and starts a watch on its own direction; a second tap of the same key in the
// window raises that direction's flag, and the playing evade lowers it. isDoubleTap then stays set
// through the cool-down and blocks all directions, so the tests check it together with the flags.
class HeroDoubleTapTest : public HeroTest {
protected:
    // Two presses `apart` frames from one press to the next.
    void tapTwice(Key k, int apart) {
        press(k);
        // press() itself takes one frame, hence one fewer here: with `apart` at 8 the second press
        // comes 0.16 s after the first.
        step(apart - 1);
        press(k);
    }
    // The flag falls while the evade is still playing, so both the flags and the state's tag have
    // to be looked at.
    bool anyEvade() {
        return flag("Evade_F") || flag("Evade_B") || flag("Evade_L") || flag("Evade_R") ||
               animator().currentState(0).tag == "Evade";
    }
};

TEST_F(HeroDoubleTapTest, TheSecondTapMustFallInTheWindow) {
    struct Case {
        const char* what;
        int apart; // frames of 0.02 s
        bool evades;
    } cases[] = {
        {"inside the dead time (0.04 s)", 2, false},
        {"just after the dead time (0.14 s)", 7, true},
        {"0.16 s", 8, true},
        {"near the end of the window (0.28 s)", 14, true},
        {"after the window (0.36 s)", 18, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        HeroCtrl& h = buildHero();
        run(0.3f);
        tapTwice(Key::W, c.apart);
        EXPECT_EQ(flag("Evade_F"), c.evades);
        // Longer than the tap window, which has closed by 0.36 s, but shorter than the one-second
        // lock: a failed pair is idle again, a successful one still locked.
        run(0.5f);
        EXPECT_EQ(HeroCtrlAccess::isDoubleTap(h), c.evades); // locked, or idle again
    }
}

TEST_F(HeroDoubleTapTest, EachDirectionRaisesItsEvadeAndTheStateClearsIt) {
    struct Case {
        Key key;
        const char* flag;
        const char* state;
    } cases[] = {
        {Key::W, "Evade_F", "Evade.Evade_F"},
        {Key::S, "Evade_B", "Evade.Evade_B"},
        {Key::A, "Evade_L", "Evade.Evade_L"},
        {Key::D, "Evade_R", "Evade.Evade_R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        fresh();
        HeroCtrl& h = buildHero();
        run(0.3f);
        press(c.key);
        EXPECT_TRUE(HeroCtrlAccess::isDoubleTap(h));
        step(7);
        press(c.key);
        for (const char* f : {"Evade_F", "Evade_B", "Evade_L", "Evade_R"})
            EXPECT_EQ(flag(f), f == std::string_view(c.flag)) << f;
        // Past the 0.05 s blend, yet well inside the evade's 0.5 / 1.2 = 0.42 s.
        run(0.15f);
        EXPECT_EQ(stateName(), c.state);
        EXPECT_FALSE(flag(c.flag));
    }
}

TEST_F(HeroDoubleTapTest, AnEvadeLocksEveryDirectionForTheCoolDown) {
    HeroCtrl& h = buildHero();
    run(0.3f);
    tapTwice(Key::W, 8);
    ASSERT_TRUE(flag("Evade_F"));
    run(0.6f); // the evade has played
    ASSERT_FALSE(anyEvade());
    tapTwice(Key::D, 8); // inside the second after the evade
    EXPECT_FALSE(flag("Evade_R"));
    EXPECT_TRUE(HeroCtrlAccess::is2Fwd(h));
    // Together with the 0.6 s and the two taps this exceeds the one-second lock.
    run(0.5f);
    EXPECT_FALSE(HeroCtrlAccess::isDoubleTap(h));
    tapTwice(Key::D, 8);
    EXPECT_TRUE(flag("Evade_R"));
}

TEST_F(HeroDoubleTapTest, OneDirectionAtATimeForwardFirst) {
    HeroCtrl& h = buildHero();
    run(0.3f);
    // Set directly on the input, since press() takes a frame and the two keys must go down in the
    // same one.
    world().input().keyDown(Key::A);
    world().input().keyDown(Key::W);
    step();
    world().input().keyUp(Key::A);
    world().input().keyUp(Key::W);
    EXPECT_TRUE(HeroCtrlAccess::is2Fwd(h));
    EXPECT_FALSE(HeroCtrlAccess::is2Left(h));
    step(7);
    press(Key::A); // the left watcher is not running: no evade
    EXPECT_FALSE(flag("Evade_L"));
    EXPECT_FALSE(flag("Evade_F"));
}

TEST_F(HeroDoubleTapTest, SwitchedOffEvasionWatchesNothing) {
    HeroCtrl& h = buildHero({.configure = [](HeroCtrl& c) { c.canEvade = false; }});
    run(0.3f);
    // A spacing of 0.16 s, which does evade when evasion is on.
    tapTwice(Key::W, 8);
    EXPECT_FALSE(HeroCtrlAccess::isDoubleTap(h));
    EXPECT_FALSE(flag("Evade_F"));
}
