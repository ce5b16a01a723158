// The player's shots: hit-scan from the view into an NPC's health, stamped
// with the game time so NPCs can hear them, and never at a dead NPC.
#include "kits/shooter_npc/npc_health.h"
#include "kits/shooter_npc/npc_registry.h"
#include "kits/shooter_npc/shooter_npc.h"
#include "rig_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using host::Key;

namespace {

// Shots go through the rig's real input: the mouse button is pressed, frames run, and the results
// are read from the rifle, the NPC and its registry.
class PlayerWeaponsTest : public RigTest {
protected:
    // An armed NPC ten units ahead, its body across the view, registered with the manager.
    void buildWithNpc(const std::string& weapon = "", float hitPoints = 100) {
        // `weapon` is spliced into the rifle's JSON fields, so it must start with a comma. The
        // NPC's box is 1 deep and centred at z = 10, so its near face is 9.5 ahead of the player.
        build(R"(, {"name": "NPC Manager", "components": [{"type": "NpcRegistry"}]},
                  {"name": "Npc", "layer": 13, "position": [0, 0, 10], "components": [
                    {"type": "AI", "playerObj": "Rig/Player", "FPSWalker": "Rig/Player", "factionNum": 2,
                     "PlayerWeaponsComponent": "Rig/Camera Pivot/Main Camera/Weapons"},
                    {"type": "NpcHealth", "hitPoints": )" +
                  std::to_string(hitPoints) + R"(},
                    {"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 2, 1]}]})",
              {0, 0, 0}, "", weapon);
        seconds(0.5f);
    }
    NpcHealth& health() { return *object("Npc").getComponent<NpcHealth>(); }
    ShooterNpc& npc() { return *object("Npc").getComponent<ShooterNpc>(); }
    NpcRegistry& registry() { return *object("NPC Manager").getComponent<NpcRegistry>(); }
    // Holds the trigger for `frames` frames, then runs one more so the release is read. On return
    // the clock is one frame past the last held frame.
    void fire(int frames = 1) {
        world().input().mouseDown(0);
        step(frames);
        world().input().mouseUp(0);
        step();
    }
};

TEST_F(PlayerWeaponsTest, AShotHitsTheNpcsHealthAndStampsItsTime) {
    buildWithNpc();
    fire();
    EXPECT_FLOAT_EQ(health().hitPoints, 100 - rifle().damage);
    EXPECT_EQ(rifle().shotsFired, 1);
    // The shot fell in the held frame and the release in the one after, hence a frame's difference
    // here and none for releaseTime below.
    EXPECT_NEAR(rifle().lastShotTime, now() - 1.0f / 60, 1e-4f);
    EXPECT_FLOAT_EQ(npc().attackedTime, rifle().lastShotTime);
    EXPECT_FLOAT_EQ(rifle().releaseTime, now());
}

// One more count past INT_MAX would overflow a signed int, so the counter has to stay there
// without holding back the shot itself.
TEST_F(PlayerWeaponsTest, TheShotCounterStopsAtItsTop) {
    buildWithNpc();
    rifle().shotsFired = INT_MAX;
    fire();
    EXPECT_EQ(rifle().shotsFired, INT_MAX);
    EXPECT_FLOAT_EQ(health().hitPoints, 100 - rifle().damage) << "the shot still lands";
}

// A silent shot is stamped with its time like any other, so a listener has to look at silentShots
// as well as lastShotTime.
TEST_F(PlayerWeaponsTest, ASilentWeaponHitsAlikeAndSaysItsShotsAreSilent) {
    buildWithNpc(R"(, "silentShots": true)");
    fire();
    EXPECT_FLOAT_EQ(health().hitPoints, 100 - rifle().damage);
    auto& weapons = *object("Rig/Camera Pivot/Main Camera/Weapons").getComponent<PlayerWeapons>();
    ASSERT_EQ(weapons.currentWeapon(), &rifle());
    EXPECT_TRUE(weapons.currentWeapon()->silentShots);
    EXPECT_GT(rifle().lastShotTime, 0);
}

TEST_F(PlayerWeaponsTest, HoldingTheTriggerFiresAtTheWeaponsRate) {
    // With 1 damage a shot the NPC outlives the burst, and its lost health counts the hits.
    buildWithNpc(R"(, "damage": 1)");
    fire(60);
    // 0.15 s apart over one second, the first at once.
    EXPECT_NEAR(rifle().shotsFired, 7, 1);
    EXPECT_FLOAT_EQ(health().hitPoints, 100 - static_cast<float>(rifle().shotsFired));
}

// The first hit leaves 70 of 100, still above two thirds (66.7); the second leaves 40.
TEST_F(PlayerWeaponsTest, TheHitTurnsTheNpcOnThePlayerBelowTwoThirdsOfItsHealth) {
    buildWithNpc(R"(, "damage": 30)");
    fire();
    EXPECT_FALSE(npc().playerAttacked);
    // Longer than the rifle's 0.15 s between shots, so the next pull fires.
    seconds(0.2f);
    fire();
    EXPECT_TRUE(npc().playerAttacked);
    EXPECT_EQ(npc().target.get(), &player().transform());
}

// Two hits of 60 exceed the 100 hit points. The third shot must leave the health at whatever value
// the kill left.
TEST_F(PlayerWeaponsTest, AKilledNpcLeavesTheRegistryAndLaterShotsPassIt) {
    buildWithNpc(R"(, "damage": 60)");
    ASSERT_TRUE(registry().contains(npc()));
    fire();
    seconds(0.2f);
    fire();
    EXPECT_TRUE(health().dead);
    EXPECT_FALSE(npc().alive());
    EXPECT_FALSE(registry().contains(npc()));
    const float hp = health().hitPoints;
    seconds(0.2f);
    fire();
    EXPECT_FLOAT_EQ(health().hitPoints, hp);
}

TEST_F(PlayerWeaponsTest, FromThirdPersonTheShotPassesThePlayersOwnBody) {
    buildWithNpc();
    press(Key::T);
    seconds(2);
    // These bounds prove the camera is behind the player, whose body then stands between it and
    // the NPC.
    ASSERT_GT(camera().position().z, -8.0f);
    ASSERT_LT(camera().position().z, -1.0f);
    fire();
    EXPECT_FLOAT_EQ(health().hitPoints, 100 - rifle().damage);
}

// Setting switchTime to now restarts the wait for readyTime. The final count of one shows that the
// early pull was dropped, not saved up.
TEST_F(PlayerWeaponsTest, NoShotBeforeTheWeaponIsReadyAfterASwitch) {
    buildWithNpc();
    auto& weapons = *object("Rig/Camera Pivot/Main Camera/Weapons").getComponent<PlayerWeapons>();
    weapons.switchTime = now();
    fire();
    EXPECT_EQ(rifle().shotsFired, 0);
    seconds(rifle().readyTime);
    fire();
    EXPECT_EQ(rifle().shotsFired, 1);
}

// The trigger is pressed and let go entirely within the pause; a count of one afterwards shows
// that it is not replayed when time resumes.
TEST_F(PlayerWeaponsTest, APausedGameReadsNoFire) {
    buildWithNpc();
    world().time().setTimeScale(0);
    fire(10);
    EXPECT_EQ(rifle().shotsFired, 0);
    world().time().setTimeScale(1);
    fire();
    EXPECT_EQ(rifle().shotsFired, 1);
}

TEST_F(PlayerWeaponsTest, ADeadPlayerNeitherFiresNorWalks) {
    buildWithNpc();
    auto& state = *player().getComponent<PlayerState>();
    // 120 points of damage in all leave hitPoints at exactly 0, not below it.
    state.ApplyDamage(60);
    state.ApplyDamage(60);
    EXPECT_FLOAT_EQ(state.hitPoints, 0);
    fire();
    EXPECT_EQ(rifle().shotsFired, 0);
    hold(Key::W);
    seconds(0.5f);
    EXPECT_NEAR(player().transform().position().z, 0, 0.01f);
}

} // namespace
