// Weapon selection, drawing and holstering: the models shown, the animation
// flags and the lockouts, on the real animator and routines.
#include "hero_fixture.h"

#include <string>
#include <vector>

using host::Key;

namespace {

// A name with "_Hand" in it is looked up under the forearm and the others under the spine, so the
// suffix decides where visible() searches. The order here is also the order of its result, which
// the tests compare exactly.
constexpr const char* kModels[] = {"sword_Hand",    "sword_Holster", "bow_Hand",
                                   "bow_Holster",   "bow_Quiver",    "rifle_Hand",
                                   "rifle_Holster", "pistol_Hand",   "pistol_Holster"};

class HeroWeaponsTest : public HeroTest {
protected:
    bool shown(const std::string& model) {
        return object("Hero/root/pelvis/spine/" + model).getComponent<host::Renderer>()->enabled();
    }
    // Reads the renderer's enabled flag through the arm's path; a hand model sits two joints
    // deeper than the holsters that shown() reaches.
    bool inHand(const std::string& model) {
        return object("Hero/root/pelvis/spine/upperarm_r/lowerarm_r/" + model)
            .getComponent<host::Renderer>()
            ->enabled();
    }
    // The models shown, holsters and quiver under the spine, hand models in the hand.
    std::vector<std::string> visible() {
        std::vector<std::string> out;
        for (const std::string m : kModels) {
            const bool hand = m.find("_Hand") != std::string::npos;
            if (hand ? inHand(m) : shown(m)) out.push_back(m);
        }
        return out;
    }
    // Starts the selection routine directly, without the key and without asking for the lockout,
    // so a test can select several times in a row and read weaponState straight after.
    void nextWeapon(HeroCtrl& h) { HeroCtrlAccess::start(h, HeroCtrlAccess::nextWeapon()); }
    // Steps until `seconds` of game time have passed since `from`.
    void until(double from, double seconds) {
        // Whole frames are stepped, so the clock may end up to one frame past the target. The 1e-6
        // keeps a sum of frame times that falls a hair short from costing an extra frame.
        while (world().time().time() < from + seconds - 1e-6)
            step();
    }
};

// Which holster models the designer left empty.
enum Holsters { Sword = 1, Bow = 2, Rifle = 4, Pistol = 8, All = 15 };

struct CycleCase {
    const char* what;
    int holsters;
    // The state before set-up, which makes a selection of its own: with all holsters None becomes
    // Sword, so the cycle already starts one step past this value.
    WeaponState initial;
    std::vector<WeaponState> cycle; // set-up's selection first, then one per selection
};

TEST_F(HeroWeaponsTest, SelectionCyclesSkippingWeaponsWithoutHolster) {
    using W = WeaponState;
    // Only the four holstered weapons can be skipped; Unarmed and Throw come up whatever the mask.
    // With bow and pistol, None passes over Sword to Bow, then over Rifle to Pistol, then reaches
    // Unarmed.
    const CycleCase cases[] = {
        {"every weapon",
         All,
         W::None,
         {W::Sword, W::Bow, W::Rifle, W::Pistol, W::Unarmed, W::Throw, W::None, W::Sword}},
        {"no holster at all", 0, W::None, {W::Unarmed, W::Throw, W::None, W::Unarmed}},
        {"only a rifle", Rifle, W::None, {W::Rifle, W::Unarmed, W::Throw, W::None, W::Rifle}},
        {"bow and pistol", Bow | Pistol, W::None, {W::Bow, W::Pistol, W::Unarmed}},
        {"designer pistol", All, W::Pistol, {W::Unarmed, W::Throw, W::None, W::Sword}},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        HeroCtrl& h = buildHero({.configure = [&](HeroCtrl& ctrl) {
            ctrl.weaponState = c.initial;
            // A set bit keeps the holster and a clear one nulls it: Bow | Pistol is 10, so sword
            // and rifle lose theirs. This happens before set-up selects, so the first selection
            // skips them too.
            if (!(c.holsters & Sword)) ctrl.weapons.sword_Holster = nullptr;
            if (!(c.holsters & Bow)) ctrl.weapons.bow_Holster = nullptr;
            if (!(c.holsters & Rifle)) ctrl.weapons.rifle_Holster = nullptr;
            if (!(c.holsters & Pistol)) ctrl.weapons.pistol_Holster = nullptr;
        }});
        std::vector<W> seen = {h.weaponState};
        for (size_t i = 1; i < c.cycle.size(); ++i) {
            // 0.2 s outlasts the 0.1 s lockout left by the selection before.
            run(0.2f);
            nextWeapon(h);
            seen.push_back(h.weaponState);
        }
        EXPECT_EQ(seen, c.cycle);
    }
}

TEST_F(HeroWeaponsTest, SelectionShowsOnlyTheSelectedHolster) {
    using V = std::vector<std::string>;
    HeroCtrl& h = buildHero();
    EXPECT_EQ(visible(), V{"sword_Holster"});
    nextWeapon(h);
    EXPECT_EQ(visible(), (V{"bow_Holster", "bow_Quiver"}));
    nextWeapon(h);
    EXPECT_EQ(visible(), V{"rifle_Holster"});
    nextWeapon(h);
    EXPECT_EQ(visible(), V{"pistol_Holster"});
    nextWeapon(h);
    EXPECT_EQ(h.weaponState, WeaponState::Unarmed);
    EXPECT_EQ(visible(), V{});

    // Throw and the way back to None leave the models alone.
    object("Hero/root/pelvis/spine/upperarm_r/lowerarm_r/rifle_Hand")
        .getComponent<host::Renderer>()
        ->setEnabled(true);
    // The rifle's hand model was switched on by hand as a marker: a selection that reset the
    // models would drop it from the list.
    nextWeapon(h);
    EXPECT_EQ(h.weaponState, WeaponState::Throw);
    EXPECT_EQ(visible(), V{"rifle_Hand"});
    nextWeapon(h);
    EXPECT_EQ(h.weaponState, WeaponState::None);
    EXPECT_EQ(visible(), V{"rifle_Hand"});
}

TEST_F(HeroWeaponsTest, SelectionLockoutAndModes) {
    HeroCtrl& h = buildHero();
    // The selection made at set-up starts the lockout too, so it is already closed before any key
    // is pressed. With frames of 0.02 s, 0.08 and 0.12 lie one frame either side of the 0.1 s
    // limit.
    EXPECT_FALSE(HeroCtrlAccess::canNextWeapon(h));
    const double began = world().time().time();
    until(began, 0.08);
    EXPECT_FALSE(HeroCtrlAccess::canNextWeapon(h));
    until(began, 0.12);
    EXPECT_TRUE(HeroCtrlAccess::canNextWeapon(h));

    // Outside Base the selection does nothing, lockout included.
    h.baseState = BaseState::Combat;
    nextWeapon(h);
    EXPECT_EQ(h.weaponState, WeaponState::Sword);
    EXPECT_TRUE(HeroCtrlAccess::canNextWeapon(h));
}

TEST_F(HeroWeaponsTest, QCyclesOnlyInBaseAndOncePerLockout) {
    HeroCtrl& h = buildHero();
    run(0.2f);
    press(Key::Q);
    EXPECT_EQ(h.weaponState, WeaponState::Bow);
    press(Key::Q); // 0.02 s later, inside the 0.1 s lockout
    EXPECT_EQ(h.weaponState, WeaponState::Bow);
    run(0.2f);
    press(Key::Q);
    EXPECT_EQ(h.weaponState, WeaponState::Rifle);

    // Combat has no weapon change.
    press(Key::C);
    ASSERT_EQ(h.baseState, BaseState::Combat);
    // Waits out any selection lockout, so that the rifle staying selected can only be due to the
    // mode.
    run(0.2f);
    press(Key::Q);
    EXPECT_EQ(h.weaponState, WeaponState::Rifle);
}

struct DrawCase {
    WeaponState weapon;
    const char* flag;
    const char* hand;
    const char* holster;
    // Seconds from the press of C until the hand and holster models swap. The 0.5 s lockout is
    // counted from the end of this delay, not from the press.
    double drawDelay, holsterDelay;
};

const DrawCase kDrawCases[] = {
    {WeaponState::Sword, "Sword", "sword_Hand", "sword_Holster", 0.3, 0.3},
    {WeaponState::Bow, "Bow", "bow_Hand", "bow_Holster", 0.3, 0.6},
    {WeaponState::Rifle, "Rifle", "rifle_Hand", "rifle_Holster", 0.3, 0.9},
    {WeaponState::Pistol, "Pistol", "pistol_Hand", "pistol_Holster", 0.2, 0.6},
};

// Mode and animation flag change with the press, the models only after the delay. For the bow, the
// draw is checked at 0.27 and 0.33 s around its 0.3 s delay, and the lockout at 0.75 and 0.85 s
// around 0.8 s. Holstering is checked at 0.57 and 0.63 s around 0.6 s, then at 1.05 and 1.15 s
// around 1.1 s.
TEST_F(HeroWeaponsTest, DrawAndHolsterSwapModelsAfterTheirDelaysAndLockC) {
    for (const DrawCase& c : kDrawCases) {
        SCOPED_TRACE(c.flag);
        fresh();
        HeroCtrl& h = buildHero({.configure = [&](HeroCtrl& ctrl) {
            // Set-up advances the selection by one, so the hero starts one value earlier: Bow is
            // given to arrive at Rifle. The assertion below stops the case if the enumerators no
            // longer follow the cycle.
            ctrl.weaponState = static_cast<WeaponState>(static_cast<int>(c.weapon) - 1);
        }});
        ASSERT_EQ(h.weaponState, c.weapon);
        run(0.2f);

        press(Key::C);
        double pressed = world().time().time();
        EXPECT_EQ(h.baseState, BaseState::Combat);
        EXPECT_TRUE(flag(c.flag));
        EXPECT_FALSE(HeroCtrlAccess::canDrawHolster(h));
        until(pressed, c.drawDelay - 0.03);
        EXPECT_FALSE(inHand(c.hand));
        EXPECT_TRUE(shown(c.holster));
        until(pressed, c.drawDelay + 0.03);
        EXPECT_TRUE(inHand(c.hand));
        EXPECT_FALSE(shown(c.holster));

        // C inside the draw delay plus the 0.5 s lockout is ignored.
        until(pressed, c.drawDelay + 0.45);
        press(Key::C);
        EXPECT_EQ(h.baseState, BaseState::Combat);
        EXPECT_TRUE(flag(c.flag));
        until(pressed, c.drawDelay + 0.55);
        EXPECT_TRUE(HeroCtrlAccess::canDrawHolster(h));

        press(Key::C);
        pressed = world().time().time();
        EXPECT_EQ(h.baseState, BaseState::Base);
        EXPECT_FALSE(flag(c.flag));
        // Holstering puts the weapon away but keeps it selected, so the next C draws the same one.
        EXPECT_EQ(h.weaponState, c.weapon);
        until(pressed, c.holsterDelay - 0.03);
        EXPECT_TRUE(inHand(c.hand));
        until(pressed, c.holsterDelay + 0.03);
        EXPECT_FALSE(inHand(c.hand));
        EXPECT_TRUE(shown(c.holster));
        until(pressed, c.holsterDelay + 0.45);
        EXPECT_FALSE(HeroCtrlAccess::canDrawHolster(h));
        until(pressed, c.holsterDelay + 0.55);
        EXPECT_TRUE(HeroCtrlAccess::canDrawHolster(h));
    }
}

TEST_F(HeroWeaponsTest, JustHolsterPutsTheDrawnWeaponAwayWithoutModeChange) {
    HeroCtrl& h = buildHero({.configure = [](HeroCtrl& c) { c.weaponState = WeaponState::Bow; }});
    ASSERT_EQ(h.weaponState, WeaponState::Rifle);
    run(0.2f);
    press(Key::C);
    // One second covers the 0.3 s draw delay and the 0.5 s lockout, so the draw routine is over
    // before the lock is set by hand below.
    run(1);
    ASSERT_TRUE(inHand("rifle_Hand"));

    // It does not wait for the draw lockout either.
    HeroCtrlAccess::canDrawHolster(h) = false;
    HeroCtrlAccess::start(h, HeroCtrlAccess::justHolster());
    const double began = world().time().time();
    // The models swap at the rifle's 0.9 s holster delay. The flag falls 0.5 s later, at 1.4 s,
    // together with the release of the lock; holstering with C clears the flag at once instead.
    until(began, 0.87);
    EXPECT_TRUE(inHand("rifle_Hand"));
    until(began, 0.93);
    EXPECT_FALSE(inHand("rifle_Hand"));
    EXPECT_TRUE(shown("rifle_Holster"));
    EXPECT_TRUE(flag("Rifle"));
    until(began, 1.37);
    EXPECT_TRUE(flag("Rifle"));
    until(began, 1.43);
    EXPECT_FALSE(flag("Rifle"));
    EXPECT_TRUE(HeroCtrlAccess::canDrawHolster(h));
    EXPECT_EQ(h.weaponState, WeaponState::Rifle);
    EXPECT_EQ(h.baseState, BaseState::Combat);
}

TEST_F(HeroWeaponsTest, JustHolsterOfAWeaponNotDrawnLeavesTheModels) {
    HeroCtrl& h = buildHero();
    HeroCtrlAccess::start(h, HeroCtrlAccess::justHolster());
    // The sword's routine needs 0.3 + 0.5 = 0.8 s, so its lockout has ended before the second part
    // checks that none is started.
    run(1);
    EXPECT_EQ(visible(), std::vector<std::string>{"sword_Holster"});
    EXPECT_FALSE(flag("Sword"));

    // Without a drawable weapon there is nothing to do, and no lockout.
    h.weaponState = WeaponState::Unarmed;
    HeroCtrlAccess::start(h, HeroCtrlAccess::justHolster());
    EXPECT_TRUE(HeroCtrlAccess::canDrawHolster(h));
}

// Models are the designer's to supply; one without a renderer, or one gone
// during the draw delay, is left out of the swap without a fault.
TEST_F(HeroWeaponsTest, MissingModelRenderersAreSkipped) {
    HeroCtrl& h = buildHero({.configure = [&](HeroCtrl& c) {
        // Only the renderer goes; the hand model object stays, so the swap meets a model that is
        // present but has nothing to switch on.
        world().destroy(*c.weapons.sword_Hand->getComponent<host::Renderer>());
    }});
    run(0.2f);
    press(Key::C);
    // Destroyed within the 0.3 s draw delay, after the routine has started and before it swaps the
    // models.
    world().destroy(*h.weapons.sword_Holster);
    run(1);
    EXPECT_EQ(h.baseState, BaseState::Combat);
    EXPECT_TRUE(flag("Sword"));
    // An open lock shows that the routine ran to its end; one stopped at the swap would have left
    // C locked.
    EXPECT_TRUE(HeroCtrlAccess::canDrawHolster(h));
    press(Key::C);
    run(1);
    EXPECT_EQ(h.baseState, BaseState::Base);
    // The streamed front() is evaluated only when the check fails, and then the log has an entry,
    // so an empty log is no problem here.
    EXPECT_TRUE(logTexts().empty()) << logTexts().front();
}

} // namespace
