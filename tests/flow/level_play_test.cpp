/*
 * Runs the "GamePlay" level, and the menu for one test, frame by frame to check level choice,
 * targets, completion rewards, text displays, the fail timer and starting positions. The static
 * Level_manager::LevelNum picks the level, so a test sets it before load() builds the scene.
 * step(n) then advances n frames of 1/60 s, which ties the frame counts to seconds. Saved values
 * such as coins and the lock go through settings(), while score and target are read from the
 * manager.
 */
#include "flow/level/count_down.h"
#include "flow_fixture.h"
#include "host/animation.h"

#include <set>

using flow_testing::GameTest;

namespace {
// Returns the zero-based index of the single active level, -1 when none is active and -2 when
// several are. Once -2 is set it stays, since only -1 lets an index in. With just "Level 4" active
// the result is 3. The ten level objects must exist, as the lookup is dereferenced directly.
int activeLevel(host::World& w) {
    int found = -1;
    for (int i = 1; i <= 10; ++i)
        if (w.findPath("Levels/Level " + std::to_string(i))->activeSelf()) found = found == -1 ? i - 1 : -2;
    return found;
}
} // namespace

// Levels 1 to 10 map to entries 0 to 9, while zero and negative numbers activate no level and
// leave the target at 0.
TEST_F(GameTest, TheLevelNumberChoosesTheLevelAndItsTarget) {
    struct Case {
        int level, entry, target;
    } cases[] = {{1, 0, 300}, {10, 9, 1500}, {0, -1, 0}, {-3, -1, 0}};
    for (const Case& c : cases) {
        Level_manager::LevelNum = c.level;
        load("GamePlay");
        EXPECT_EQ(activeLevel(world()), c.entry) << c.level;
        // 30 frames are 0.5 s, so the displayed number has settled on the target by then.
        step(30); // past the 0.4 s target display
        EXPECT_EQ(manager().TargetScore, c.target) << c.level;
        EXPECT_EQ(object("Canvas/Target Text").getComponent<host::Text>()->text, std::to_string(c.target));
    }
}

TEST_F(GameTest, LevelsAboveTenReplayARandomLevelWithARandomTarget) {
    std::set<int> entries, targets;
    for (int i = 0; i < 24; ++i) {
        // Cycles through levels 11 to 15, so the spread of results does not hang on one level
        // number.
        Level_manager::LevelNum = 11 + i % 5;
        load("GamePlay");
        entries.insert(activeLevel(world()));
        step();
        targets.insert(manager().TargetScore);
    }
    // The set is ordered, so its first element is the smallest: a -1 or -2 from activeLevel in one
    // of the 24 loads fails here.
    EXPECT_GE(*entries.begin(), 0);
    EXPECT_LE(*entries.rbegin(), 9);
    EXPECT_GT(entries.size(), 4u);
    for (int t : targets) {
        EXPECT_GE(t, 1100);
        EXPECT_LE(t, 2900);
        EXPECT_EQ(t % 100, 0);
    }
    // The range 1100 to 2900 in hundreds holds 19 values, so 24 draws giving only six or fewer
    // would point to a stuck or narrowed choice.
    EXPECT_GT(targets.size(), 6u);
}

TEST_F(GameTest, TheLevelPlacesThePlayerAtItsStart) {
    Level_manager::LevelNum = 4;
    load("GamePlay");
    step();
    const host::Transform& start = object("Levels/Level 4/Start").transform();
    EXPECT_EQ(object("Player").transform().position(), start.position());
    EXPECT_NEAR(host::angle(object("Player").transform().rotation(), start.rotation()), 0, 0.01f);
}

// The lock becomes level + 1 unless it is already higher: completing level 3 lifts 2 to 4 but
// leaves 7 and 4 as they are. Coins go from 100 to 1100 over two calls.
TEST_F(GameTest, CompletionPaysEveryCallAndOnlyRaisesTheLock) {
    struct Case {
        int level, lockBefore, lockAfter;
    } cases[] = {{3, 2, 4}, {3, 7, 7}, {3, 4, 4}};
    for (const Case& c : cases) {
        settings().setInt("lock", c.lockBefore);
        settings().setInt("coins", 100);
        Level_manager::LevelNum = c.level;
        load("GamePlay");
        manager().GameCompleted();
        EXPECT_TRUE(object("Canvas/Target Achieved").activeSelf());
        EXPECT_EQ(settings().getInt("lock"), c.lockAfter);
        manager().GameCompleted();
        EXPECT_EQ(settings().getInt("coins"), 1100) << "500 per call, repeats included";
        // The panel is due 2 s after completion, 120 frames, so it is still hidden at 119 and must
        // show by 121.
        step(119);
        EXPECT_FALSE(object("Canvas/Complete Panel").activeSelf());
        step(2);
        EXPECT_TRUE(object("Canvas/Complete Panel").activeSelf());
    }
    restart();
    EXPECT_EQ(settings().getInt("coins"), 1100) << "written to the database at once";
}

TEST_F(GameTest, TheScoreTextFollowsUpdateScoreOnly) {
    Level_manager::LevelNum = 1;
    load("GamePlay");
    // Assigning the score alone leaves the text at "0" even after five frames; the UpdateScore
    // call then changes it without a further frame.
    manager().Score = 250;
    step(5);
    EXPECT_EQ(object("Canvas/Score Text").getComponent<host::Text>()->text, "0");
    manager().UpdateScore();
    EXPECT_EQ(object("Canvas/Score Text").getComponent<host::Text>()->text, "250");
}

TEST_F(GameTest, TheCoinDisplayFollowsTheBalanceUnlessPaused) {
    load("mainmenu");
    step(200); // the menu panel shows after its cover
    host::Text* coins = object("Canvas/Menu Panel/Coins").getComponent<host::Text>();
    settings().setInt("coins", 750);
    // 13 frames, about 0.22 s, give the display time to pick up the new balance.
    step(13);
    EXPECT_EQ(coins->text, "750");
    world().time().setTimeScale(0);
    settings().setInt("coins", 50);
    step(60);
    EXPECT_EQ(coins->text, "750");
}

TEST_F(GameTest, TheFailTimerWarnsOnceAndFailsAtTheFirstNegativeValue) {
    Level_manager::LevelNum = 1;
    load("GamePlay");
    CountDown& timer = *object("Canvas/Timer").getComponent<CountDown>();
    host::Text& text = *object("Canvas/Timer/Timer Text").getComponent<host::Text>();
    auto sirens = [&] {
        int n = 0;
        for (const auto& p : world().audio().plays())
            n += p.clip == "siren" ? 1 : 0;
        return n;
    };
    step(2); // started in the first frame, first step in the second
    // One step of 1/60 s taken from 60 gives 59.983, shown with two decimals.
    EXPECT_EQ(text.text, "59.98");
    EXPECT_FALSE(object("Canvas/Timer/Border").getComponent<host::Animator>()->enabled());
    int framesToWarning = 2;
    // The frame cap ends the loop if the warning never comes; falling from 60 to 20 takes about
    // 2400 frames.
    while (!timer.warning && framesToWarning < 3000) {
        step();
        ++framesToWarning;
    }
    EXPECT_LE(timer.totalTime, 20.0f);
    // One frame is about 0.017 s, so the first value at or below 20 cannot be under 19.97 if the
    // warning came on time.
    EXPECT_GT(timer.totalTime, 19.97f);
    EXPECT_TRUE(object("Canvas/Timer/Border").getComponent<host::Animator>()->enabled());
    EXPECT_TRUE(object("Canvas/Timer/Timer Text").getComponent<host::Animator>()->enabled());
    EXPECT_EQ(sirens(), 1);
    manager().GameCompleted(); // completion does not stop the timer
    // The panel is checked before each step, so it must stay hidden for every value down to zero.
    // The counter carries on from the first loop, and 60 s is about 3600 frames, inside the cap.
    while (timer.totalTime >= 0 && framesToWarning < 4000) {
        EXPECT_FALSE(object("Canvas/Fail Panel").activeSelf());
        step();
        ++framesToWarning;
    }
    // Repeated float subtraction ends a hair below zero instead of exactly on it, and the printed
    // text keeps the sign.
    EXPECT_EQ(text.text, "-0.00");
    EXPECT_TRUE(object("Canvas/Fail Panel").activeSelf());
    EXPECT_TRUE(log().contains("fail"));
    const float stoppedAt = timer.totalTime;
    step(10);
    EXPECT_EQ(timer.totalTime, stoppedAt);
    EXPECT_EQ(sirens(), 1);
    EXPECT_FLOAT_EQ(object("Canvas/Timer/Border").getComponent<host::Image>()->fillAmount, 0.0f);
}

TEST_F(GameTest, APauseHoldsTheFailTimer) {
    Level_manager::LevelNum = 1;
    load("GamePlay");
    step(3);
    CountDown& timer = *object("Canvas/Timer").getComponent<CountDown>();
    const float before = timer.totalTime;
    world().time().setTimeScale(0);
    step(50);
    EXPECT_EQ(timer.totalTime, before);
}

// Seen from the camera the level starts with: the companion stands within a few steps of the
// player, to the right of the camera's line to the player (the stick is at the bottom left), and
// nothing of it stands between the two.
TEST_F(GameTest, EveryLevelStartsWithTheCompanionBesideThePlayer) {
    for (int level = 1; level <= 10; ++level) {
        Level_manager::LevelNum = level;
        load("GamePlay");
        step(2);
        const host::Vec3 player = object("Player").transform().position();
        const host::Vec3 dino = object("Dino").transform().position();
        const host::Vec3 camera = object("Main Camera").transform().position();
        // Unit direction from camera to player on the ground plane; the y member holds the world
        // z.
        const host::Vec2 view = host::Vec2(player.x - camera.x, player.z - camera.z).normalized();
        const host::Vec2 to = {dino.x - camera.x, dino.z - camera.z};
        // A 2D cross product, which is a distance in world units because view has length 1. With
        // the camera at the origin, the player at z 5 and the companion at x 2, z 5, it gives 2 *
        // 1 - 5 * 0 = 2, which passes.
        const float across = to.x * view.y - to.y * view.x; // right of the line is positive
        EXPECT_LT(host::distance(player, dino), 4.5f) << "level " << level;
        EXPECT_GT(across, 1.5f) << "level " << level;
        // The dot product is positive only in front of the camera; the sideways distance alone
        // would also accept a companion behind it.
        EXPECT_GT(to.x * view.x + to.y * view.y, 0) << "level " << level << ": behind the camera";
    }
}
