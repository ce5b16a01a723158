// The rig's heads-up display: the player's hit points, the weapon in hand,
// and a hit marker that shows when a shot lands and fades.
#include "host/ui.h"
#include "kits/shooter_rig/player_state.h"
#include "kits/shooter_rig/rig_hud.h"
#include "rig_fixture.h"

#include <gtest/gtest.h>

namespace {

// Tests read the HUD from the scene objects it writes to, the Text strings and the Image's alpha,
// so they check what ends up on screen and not the state inside RigHud.
class RigHudTest : public RigTest {
protected:
    // An NPC ten units ahead, across the view, and the HUD canvas.
    void SetUp() override {
        RigTest::SetUp();
        // The NPC's box spans x from -0.5 to 0.5 and y from 0 to 2, so a level view at yaw 0 meets
        // it and one at yaw 90 passes it by.
        build(R"(, {"name": "NPC Manager", "components": [{"type": "NpcRegistry"}]},
                  {"name": "Npc", "layer": 13, "position": [0, 0, 10], "components": [
                    {"type": "AI", "playerObj": "Rig/Player", "FPSWalker": "Rig/Player", "factionNum": 2,
                     "PlayerWeaponsComponent": "Rig/Camera Pivot/Main Camera/Weapons"},
                    {"type": "NpcHealth", "hitPoints": 1000},
                    {"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 2, 1]}]},
                  {"name": "HUD", "components": [{"type": "Canvas"},
                    {"type": "RigHud", "player": "Rig/Player", "weapons": "Rig/Camera Pivot/Main Camera/Weapons",
                     "healthText": "HUD/Health", "weaponText": "HUD/Weapon", "hitMarker": "HUD/Hit Marker"}],
                   "children": [{"name": "Health", "components": [{"type": "Text"}]},
                                {"name": "Weapon", "components": [{"type": "Text"}]},
                                {"name": "Hit Marker", "components": [{"type": "RectTransform", "size": [12, 12]}, {"type": "Image"}]}]})");
        // The texts must already be filled in when a test begins, since the first test reads them
        // without another step.
        seconds(0.5f);
    }
    std::string text(const std::string& name) {
        return object("HUD/" + name).getComponent<host::Text>()->text;
    }
    float marker() { return object("HUD/Hit Marker").getComponent<host::Image>()->color.a; }
    PlayerState& state() { return *player().getComponent<PlayerState>(); }
    // Yaw is in degrees, with 0 facing the NPC. The step lets the new angle take effect before a
    // shot is fired.
    void aimAt(float yaw) {
        look().rotationY = yaw;
        step();
    }
    // The button is down for one frame and up for the next, so a second call counts as a new
    // press.
    void fire() {
        world().input().mouseDown(0);
        step();
        world().input().mouseUp(0);
        step();
    }
};

TEST_F(RigHudTest, HealthFollowsTheHitPointsAndTheWeaponIsNamed) {
    EXPECT_EQ(text("Health"), "Health 100");
    EXPECT_EQ(text("Weapon"), "Rifle");
    // 100 - 12.5 leaves 87.5, which has to show as 88.
    state().ApplyDamage(12.5f);
    step();
    EXPECT_EQ(text("Health"), "Health 88") << "a part of a point still shows as one";
    // 500 is far more than the 87.5 left, so the text has to stop at 0 and not go negative.
    state().ApplyDamage(500);
    step();
    EXPECT_EQ(text("Health"), "Health 0");
}

TEST_F(RigHudTest, TheHitMarkerShowsOnALandedShotAndFades) {
    EXPECT_EQ(marker(), 0) << "no shot has landed";
    aimAt(90);
    fire();
    EXPECT_EQ(rifle().shotsFired, 1);
    EXPECT_EQ(rifle().hits, 0);
    EXPECT_EQ(marker(), 0) << "a miss shows nothing";

    aimAt(0);
    seconds(0.3f); // the weapon is ready again
    fire();
    // An ASSERT, because the fade checks below mean nothing unless this shot landed.
    ASSERT_EQ(rifle().hits, 1);
    const float shown = marker();
    // fire() runs a second frame after the press, so the marker may have begun to fade; hence a
    // lower bound and not an exact 1.
    EXPECT_GT(shown, 0.8f);
    step(3);
    EXPECT_LT(marker(), shown) << "it fades";
    EXPECT_GT(marker(), 0);
    seconds(0.4f);
    EXPECT_EQ(marker(), 0) << "gone after its time";
}

} // namespace
