/*
 * Runs an enemy's death sequence and checks its results: score, dead body, replacement, sound,
 * marker and coins. level() writes the scene as text, a test calls Death() directly, and the
 * counts are taken from the world's root objects. Some checks come before the next step on
 * purpose, while the dying enemy still exists and is only marked. Others need frames to pass
 * first, because replacements gather their spawn points and bodies break apart only as the world
 * runs.
 */
#include "combat/exploder_me.h"
#include "combat/spawner_machanism.h"
#include "engine/engine.h"
#include "flow/level_manager.h"
#include "kits/minimap/minimap_marker.h"
#include "support/world_fixture.h"

using testing_support::WorldTest;

namespace {

// A level with a manager, two or one spawn points, an enemy template and a dead-body template.
std::string level(int spawnPoints, int reward, int target) {
    // Points are placed at x = 10, 20 and so on, so a replacement's position tells which point it
    // came from.
    std::string points;
    for (int i = 0; i < spawnPoints; ++i)
        points += std::string(i ? "," : "") + R"({"name": "Point )" + std::to_string(i) +
                  R"(", "position": [)" + std::to_string(10 * (i + 1)) +
                  R"(, 0, 0], "components": [{"type": "SpawnerMachanism", "robot": "Templates/Enemy"}]})";
    // The templates sit under an inactive parent, so they don't run and, not being roots, aren't
    // counted by count(). The live enemy repeats the template's values, so a first death and a
    // replacement's death score the same.
    return R"({"name": "t", "objects": [
        {"name": "Game Manager", "components": [{"type": "Level_manager", "TargetScore": )" +
           std::to_string(target) + R"(}]},
        {"name": "Transfromation Source", "components": [{"type": "AudioSource"}]},
        {"name": "Enemy Spawners", "children": [)" +
           points + R"(]},
        {"name": "Templates", "active": false, "children": [
            {"name": "Enemy", "tag": "Enemy", "components": [
                {"type": "ExploderMe", "MyReward": )" +
           std::to_string(reward) + R"(, "DeadBody": "Templates/Body", "Clip": "boom"},
                {"type": "MinimapMarker"}]},
            {"name": "Body", "components": [{"type": "ExploderMe", "IAmBody": true}]}
        ]},
        {"name": "Enemy", "tag": "Enemy", "position": [1, 0, 1], "components": [
            {"type": "ExploderMe", "MyReward": )" +
           std::to_string(reward) + R"(, "DeadBody": "Templates/Body", "Clip": "boom"},
            {"type": "MinimapMarker"}]}
    ]})";
}

class EnemyDeathTest : public WorldTest {
protected:
    // LevelNum is static and outlives the world, so it is put back to 0 to keep one test from
    // affecting another.
    EnemyDeathTest() : WorldTest({.resets = {[] { Level_manager::LevelNum = 0; }}}) {}
    void SetUp() override {
        WorldTest::SetUp();
        engine().assets().add<host::AudioClip>("boom", 1.0f);
        Level_manager::LevelNum = 1;
    }
    Level_manager& manager() { return *object("Game Manager").getComponent<Level_manager>(); }
    // A destroyed object can stay among the roots until the frame is over, so those marked as
    // dying are left out.
    int count(const std::string& name) {
        int n = 0;
        for (host::GameObject* r : world().roots())
            n += r->name() == name && !r->destroying() ? 1 : 0;
        return n;
    }
    int sounds() { return static_cast<int>(world().audio().plays().size()); }
};

} // namespace

TEST_F(EnemyDeathTest, TwoHitsInOneFrameRunTheSequenceTwice) {
    load(level(2, 100, 1000));
    step();
    ExploderMe& enemy = *object("Enemy").getComponent<ExploderMe>();
    enemy.Death();
    // The first call only marks the object for destruction, so the reference is still valid until
    // the next step.
    enemy.Death();
    EXPECT_EQ(manager().Score, 200);
    EXPECT_EQ(count("Body"), 2);
    EXPECT_EQ(count("Enemy"), 2) << "two replacements; the dying one is marked";
    EXPECT_EQ(sounds(), 2);
    EXPECT_FALSE(enemy.getComponent<MinimapMarker>()->shown);
    step();
    // The dying enemy has left the world after the step, so this path now finds a replacement.
    EXPECT_EQ(world().findPath("Enemy")->getComponent<ExploderMe>()->Spawners.size(), 2u)
        << "replacements gather the spawn points when they start";
}

TEST_F(EnemyDeathTest, EveryDeathAtOrPastTheTargetCompletesAgain) {
    load(level(1, 0, 0));
    step();
    // Zeroed after the first frame, so that the total holds only what the deaths add, 500 each.
    world().settings().setInt("coins", 0);
    object("Enemy").getComponent<ExploderMe>()->Death();
    step(2);
    EXPECT_EQ(world().settings().getInt("coins"), 500) << "a reward of 0 still re-tests the target";
    world().findPath("Enemy")->getComponent<ExploderMe>()->Death();
    step(2);
    EXPECT_EQ(world().settings().getInt("coins"), 1000);
}

TEST_F(EnemyDeathTest, WithOneSpawnPointEveryReplacementSpawnsThere) {
    load(level(1, 10, 1000));
    for (int i = 0; i < 5; ++i) {
        // The replacement from the last pass must start and gather its spawn points before it dies
        // in turn.
        step(2);
        world().findPath("Enemy")->getComponent<ExploderMe>()->Death();
    }
    step();
    EXPECT_EQ(count("Enemy"), 1);
    EXPECT_EQ(world().findPath("Enemy")->transform().position(), host::Vec3(10, 0, 0));
    EXPECT_EQ(manager().Score, 50);
    // The scene has no score text, so the score has to be kept without one.
    EXPECT_EQ(object("Game Manager").getComponent<Level_manager>()->ScoreText.get(), nullptr);
}

TEST_F(EnemyDeathTest, DeadBodiesBreakApartAndTheirFragmentsVanish) {
    load(level(1, 10, 1000));
    step();
    object("Enemy").getComponent<ExploderMe>()->Death();
    step(2);
    EXPECT_EQ(count("Body"), 0);
    EXPECT_EQ(count("Body fragment"), 4);
    // 185 frames, which is three seconds and a small margin at 60 frames a second.
    step(60 * 3 + 5);
    EXPECT_EQ(count("Body fragment"), 0);
}
