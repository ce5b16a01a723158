/*
 * Completes a level by killing its one enemy, with score, coins, lock and level number placed at
 * or near the ends of the int range. Each row sets the static level number and the saved settings,
 * loads the scene, steps once so a level is chosen, and then calls Death(). The counters must stop
 * at INT_MAX or INT_MIN rather than wrap.
 */
#include "combat/exploder_me.h"
#include "flow/level_manager.h"
#include "support/world_fixture.h"

#include <climits>

using testing_support::WorldTest;

namespace {

// A two-level scene whose one enemy completes the level when it dies.
std::string scene(int score, int target, int reward) {
    return R"({"name": "t", "objects": [
        {"name": "Game Manager", "components": [{"type": "Level_manager", "levels": ["Level 1", "Level 2"],
            "Score": )" +
           std::to_string(score) + R"(, "TargetScore": )" + std::to_string(target) + R"(}]},
        {"name": "Level 1", "active": false},
        {"name": "Level 2", "active": false},
        {"name": "Enemy", "tag": "Enemy", "components": [{"type": "ExploderMe", "MyReward": )" +
           std::to_string(reward) + R"(}]}
    ]})";
}

class SaturatingCountersTest : public WorldTest {
protected:
    // The level number is static and would otherwise carry its last value into later tests.
    void TearDown() override { Level_manager::LevelNum = 0; }
};

} // namespace

TEST_F(SaturatingCountersTest, CountersStopAtTheIntRangeInsteadOfChangingSign) {
    // Completion pays 500 coins and raises the lock to one past the level number unless it is
    // already higher. Level 1 with 100 coins and lock 0 gives 600 and 2, while level 2 with lock 5
    // leaves it at 5.
    struct Case {
        const char* what;
        int levelNum, coins, lock, score, target, reward;
        int coinsAfter, lockAfter, scoreAfter;
        int level1; // 1 active, 0 not, -1 either (drawn at random)
    } cases[] = {
        {"an ordinary completion", 1, 100, 0, 0, 100, 100, 600, 2, 100, 1},
        {"coins at the top", 2, INT_MAX, 0, 0, 0, 0, INT_MAX, 3, 0, 0},
        {"coins just below the top", 2, INT_MAX - 100, 5, 0, 0, 0, INT_MAX, 5, 0, 0},
        {"coins far below zero still grow", 1, INT_MIN, 0, 0, 0, 0, INT_MIN + 500, 2, 0, 1},
        {"the lowest level number chooses no level", INT_MIN, 0, 0, 0, 0, 0, 500, 0, 0, 0},
        {"the highest level number opens every level", INT_MAX, 0, 7, 0, 0, 0, 500, INT_MAX, 0, -1},
        {"a score at the top", 1, 0, 9, INT_MAX - 10, INT_MAX, 100, 500, 9, INT_MAX, 1},
        {"a negative reward at the bottom", 1, 0, 0, INT_MIN + 5, 0, -100, 0, 0, INT_MIN, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        Level_manager::LevelNum = c.levelNum;
        world().settings().setInt("coins", c.coins);
        world().settings().setInt("lock", c.lock);
        load(scene(c.score, c.target, c.reward));
        step();
        if (c.level1 >= 0) {
            EXPECT_EQ(object("Level 1").activeSelf(), c.level1 == 1) << c.what;
        }
        // The reward, the target check and the payout all happen within this call, as no step
        // follows. In the last row INT_MIN + 5 - 100 would wrap to a large positive score and
        // complete the level; stopping at INT_MIN leaves coins and lock at 0.
        object("Enemy").getComponent<ExploderMe>()->Death();
        EXPECT_EQ(object("Game Manager").getComponent<Level_manager>()->Score, c.scoreAfter) << c.what;
        EXPECT_EQ(world().settings().getInt("coins"), c.coinsAfter) << c.what;
        EXPECT_EQ(world().settings().getInt("lock"), c.lockAfter) << c.what;
    }
}
