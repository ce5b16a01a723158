// The player's uses of a friendly NPC (toggles and the joke counter), and travel during a shot.
#include "host/audio.h"
#include "host/world.h"
#include "npc_fixture.h"

namespace npc_test {
namespace {

class CommandsTest : public NpcTest {
protected:
    // Counts the plays recorded so far for one clip, so a test can tell one play from several.
    int plays(const std::string& clip) {
        int n = 0;
        for (const host::PlayRecord& p : world().audio().plays())
            n += p.clip == clip ? 1 : 0;
        return n;
    }
    void stepFor(float seconds) {
        // Stopping a millisecond early keeps rounding in the clock from costing an extra step.
        const float until = now() + seconds - 0.001f;
        while (now() < until)
            step();
    }
};

TEST_F(CommandsTest, UsesInQuickSuccessionToggleOnceAndTheThirtyFourthPlaysTheJoke) {
    const host::AudioClip joke("joke", 3);
    AI& ai = npc("Buddy", {0, 0, 0}, 1, [&](AI& a) {
        a.followOnUse = true;
        a.jokeFx = &joke;
    });
    EXPECT_FLOAT_EQ(ai.jokePlaying, -6);
    stepSeconds(1);
    ai.CommandNPC();
    EXPECT_TRUE(ai.followPlayer);
    stepFor(0.4f);
    ai.CommandNPC();
    EXPECT_TRUE(ai.followPlayer); // within half a second of the toggle: only counted
    EXPECT_EQ(ai.jokeCount, 2);
    // Gaps of 0.4 seconds stay under the half-second limit, so the run is unbroken and the count
    // reaches 33. The next use plays the joke, resets the count to 0 and stamps the time.
    for (int use = 3; use <= 33; ++use) {
        stepFor(0.4f);
        ai.CommandNPC();
    }
    EXPECT_EQ(plays("joke"), 0);
    EXPECT_EQ(ai.jokeCount, 33);
    stepFor(0.4f);
    ai.CommandNPC();
    EXPECT_EQ(plays("joke"), 1);
    EXPECT_EQ(ai.jokeCount, 0);
    EXPECT_FLOAT_EQ(ai.jokePlaying, now());
    // A pause longer than half a second starts the count afresh.
    stepFor(0.7f);
    ai.CommandNPC();
    stepFor(0.7f);
    ai.CommandNPC();
    EXPECT_LE(ai.jokeCount, 1);
}

TEST_F(CommandsTest, AHostileOrUncommandableNpcIgnoresUses) {
    // Each NPC misses one condition: this one has followOnUse set but is created with 2 where
    // Buddy has 1, and Plain is created with 1 but does not set followOnUse.
    AI& hostile = npc("Hostile", {0, 0, 0}, 2, [](AI& a) { a.followOnUse = true; });
    AI& plain = npc("Plain", {3, 0, 0}, 1);
    stepSeconds(1);
    hostile.CommandNPC();
    plain.CommandNPC();
    EXPECT_FALSE(hostile.followPlayer);
    EXPECT_FALSE(plain.followPlayer);
}

TEST_F(CommandsTest, DuringAShotTravelChangesNothing) {
    AI& ai = npc("Shooter", {0, 0, 0}, 2);
    stepSeconds(1);
    ai.speedAmt = 2;
    ai.TravelToPoint({5, 0, 5});
    ASSERT_TRUE(ai.agent->hasPath());
    // Stands for a shot in progress. The second call must then leave both the destination and the
    // agent's speed of 2 as they were, although speedAmt is already 6.
    ai.attackFinished = false;
    ai.speedAmt = 6;
    ai.TravelToPoint({-5, 0, -5});
    // The refused goal lies about 14 units from the first, so a tolerance of 0.5 cannot confuse
    // them.
    EXPECT_LT(flatDistance(ai.agent->destination(), {5, 0, 5}), 0.5f);
    EXPECT_FLOAT_EQ(ai.agent->speed, 2);
}

} // namespace
} // namespace npc_test
