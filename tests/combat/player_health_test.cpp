/*
 * Lowers the player's health by switching a damage object on, and checks the bar, the fail panel
 * and the "fail" log lines. The health is a static value that outlives a level, so one test starts
 * from a full bar and the other from whatever an earlier level left. A bar that starts sets it to
 * 100, which makes the order of loading, hitting and stepping matter.
 */
#include "combat/healthbarscript.h"
#include "combat/reduce_player_health.h"
#include "host/ui.h"
#include "support/world_fixture.h"

#include <algorithm>

using testing_support::WorldTest;

namespace {

class PlayerHealthTest : public WorldTest {
protected:
    PlayerHealthTest() : WorldTest({.resets = {[] { healthbarscript::current = 0; }}}) {}

    // `hitActive`: the damage object is already on when the scene loads.
    void build(bool hitActive, bool manager = true) {
        load(std::string(R"({"name": "t", "objects": [
            {"name": "Hit", "active": )") +
             (hitActive ? "true" : "false") + R"(, "components": [{"type": "ReducePlayerHealth"}]},
            {"name": "Bar", "components": [{"type": "Image"}]},
            {"name": "Fail Panel", "active": false})" +
             (manager ? R"(,
            {"name": "Game Manager", "components": [
                {"type": "healthbarscript", "healthbar": "Bar", "failpanel": "Fail Panel"}]})"
                      : "") +
             "]}");
    }
    // Damage is dealt when the object becomes active, so it has to go off again before the next
    // hit can count.
    void hit() {
        object("Hit").setActive(true);
        object("Hit").setActive(false);
    }
    long fails() {
        const auto texts = logTexts();
        return std::count(texts.begin(), texts.end(), "fail");
    }
    float fill() { return object("Bar").getComponent<host::Image>()->fillAmount; }
    bool failShown() { return object("Fail Panel").activeSelf(); }
};

} // namespace

TEST_F(PlayerHealthTest, The334thHitIsTheFirstToFail) {
    build(false);
    // Lets the bar start and fill to 100 before the first hit.
    step();
    ASSERT_EQ(healthbarscript::current, 100);
    for (int i = 0; i < 333; ++i)
        hit();
    // Each hit takes 0.3, so 333 hits take 99.9 and leave about 0.1; repeated float rounding makes
    // it 0.0998. The next hit ends near -0.2.
    EXPECT_NEAR(healthbarscript::current, 0.0998f, 0.0001f);
    EXPECT_NEAR(fill(), 0.000998f, 0.000001f);
    EXPECT_FALSE(failShown());
    EXPECT_EQ(fails(), 0);
    hit();
    EXPECT_LE(healthbarscript::current, 0);
    // Health is below zero here, yet the fill stops at exactly 0.
    EXPECT_EQ(fill(), 0);
    EXPECT_TRUE(failShown());
    EXPECT_EQ(fails(), 1);
    // Hides the panel so that the next hit has to show it again.
    object("Fail Panel").setActive(false);
    hit();
    EXPECT_TRUE(failShown()) << "every further hit fails again";
    EXPECT_EQ(fails(), 2);
}

TEST_F(PlayerHealthTest, DamageBeforeTheBarStartsLowersWhatWasLeft) {
    struct Row {
        float left; // the shared value before the level loads
        bool manager;
        float afterLoad;
        bool fails;
    };
    const Row rows[] = {
        {0, true, -0.3f, true},    // program start: the first hit already fails
        {42, true, 41.7f, false},  // left from the previous level
        {42, false, 41.7f, false}, // no "Game Manager": lowered, nothing shown
        {-5, true, -5.3f, true},   // a failed previous level
    };
    for (const Row& row : rows) {
        open();
        // Must be set before build(), because the active Hit object deals its damage while the
        // level loads, ahead of the first step.
        healthbarscript::current = row.left;
        build(true, row.manager);
        EXPECT_FLOAT_EQ(healthbarscript::current, row.afterLoad) << row.left;
        EXPECT_EQ(fails(), row.fails ? 1 : 0) << row.left;
        EXPECT_EQ(failShown(), row.fails) << row.left;
        step();
        EXPECT_EQ(healthbarscript::current, row.manager ? 100 : row.afterLoad) << "a starting bar refills";
    }
}
