// What an NPC tells its animator beside "AnimState": the gait's share of its
// speed, watch and aim, hits and death; and nothing to an asset without those
// names.
#include "host/animation.h"
#include "host/world.h"
#include "npc_fixture.h"

#include <algorithm>

namespace npc_test {
namespace {

using Type = host::AnimatorParameterType;

class AnimatorFeedTest : public NpcTest {
protected:
    // Declares every name the NPC feeds, while the plain controller below shares only "AnimState"
    // with it.
    host::AnimatorController fed{"fed",
                                 {{{"AnimState", Type::Int},
                                   {"Speed", Type::Float},
                                   {"Watch", Type::Bool},
                                   {"Aim", Type::Bool},
                                   {"Hit", Type::Trigger},
                                   {"Dead", Type::Bool}},
                                  {}}};
    host::AnimatorController plain{"plain", {{{"AnimState", Type::Int}, {"Attack", Type::Trigger}}, {}}};

    AI& animated(const char* name, host::Vec3 at, int faction, const host::AnimatorController& c,
                 const std::function<void(AI&)>& configure = {}) {
        return npc(name, at, faction, [&](AI& a) {
            // Only the controller's address is stored, so callers pass one of the fixture's
            // members and not a temporary. The animator is in place before the caller's own setup
            // runs.
            a.gameObject().addComponent<host::Animator>()->controller = &c;
            if (configure) configure(a);
        });
    }
    static host::Animator& anim(AI& ai) { return *ai.AnimatorComponent; }
};

TEST_F(AnimatorFeedTest, SpeedIsTheAgentsShareOfTheSpeedAskedOfIt) {
    AI& ai = animated("Walker", {0, 0, 0}, 1, fed, [](AI& a) { a.walkSpeed = 2; });
    stepSeconds(1.2f);
    EXPECT_EQ(anim(ai).getFloat("Speed"), 0);
    ai.GoToPosition({0, 0, 20}, false);
    float top = 0;
    // The condition returns false on purpose: the stepping then lasts the full 3 seconds while the
    // lambda records the peak.
    stepUntil(
        [&] {
            top = std::max(top, anim(ai).getFloat("Speed"));
            return false;
        },
        3);
    EXPECT_GT(top, 0.9f);
    // A raw speed fed by mistake would come near 2, the walk speed set above, and break this
    // bound. The goal is 20 away, so the NPC is still walking when the share is compared below.
    EXPECT_LE(top, 1);
    const float going = anim(ai).getFloat("Speed");
    EXPECT_NEAR(going, ai.agent->velocity().magnitude() / ai.agent->speed, 0.05f);
}

TEST_F(AnimatorFeedTest, WatchWhileStandingWatchOrAlertedAndAimAtAVisibleTargetInRange) {
    // The range of 12 covers the player's later place at 9; lowering it to 2 takes away the aim
    // but not the sight.
    AI& guard = animated("Guard", {0, 0, 0}, 2, fed, [](AI& a) { a.shootRange = 12; });
    AI& buddy = animated("Buddy", {-30, 0, 30}, 1, fed, [](AI& a) { a.followPlayer = true; });
    stepSeconds(1.2f);
    EXPECT_TRUE(anim(guard).getBool("Watch"));
    EXPECT_FALSE(anim(guard).getBool("Aim"));
    EXPECT_FALSE(anim(buddy).getBool("Watch"));

    placePlayer({0, 0, 9});
    ASSERT_TRUE(stepUntil([&] { return guard.targetVisible; }, 1.5f));
    // One more step lets the animator receive the sighting that ended the wait.
    step();
    EXPECT_TRUE(anim(guard).getBool("Aim"));
    EXPECT_FALSE(anim(guard).getBool("Watch"));

    // Out of shooting range the guard still sees the player and stays alert, without aiming.
    guard.shootRange = 2;
    step();
    EXPECT_FALSE(anim(guard).getBool("Aim"));
    EXPECT_TRUE(anim(guard).getBool("Watch"));
}

TEST_F(AnimatorFeedTest, EveryHitThatLeavesTheNpcAliveRaisesHitAndTheLastOneSetsDead) {
    AI& ai = animated("Target", {0, 0, 0}, 1, fed);
    stepSeconds(1.2f);
    EXPECT_FALSE(anim(ai).getBool("Hit"));
    ai.CharacterDamageComponent->applyDamage(10);
    step();
    EXPECT_TRUE(anim(ai).getBool("Hit"));
    // The test clears the trigger itself, so finding it raised after the next step would mean the
    // same hit was reported twice.
    anim(ai).resetTrigger("Hit");
    step();
    EXPECT_FALSE(anim(ai).getBool("Hit")) << "one hit, one trigger";
    EXPECT_FALSE(anim(ai).getBool("Dead"));

    ai.CharacterDamageComponent->applyDamage(500);
    step();
    EXPECT_TRUE(anim(ai).getBool("Dead"));
    // The killing blow sets Dead alone. Hit is checked again after the revival, in case that blow
    // is reported late as an ordinary hit.
    EXPECT_FALSE(anim(ai).getBool("Hit"));

    // Brought back, it lives again.
    ai.CharacterDamageComponent->dead = false;
    ai.setEnabled(true);
    step();
    EXPECT_FALSE(anim(ai).getBool("Dead"));
    EXPECT_FALSE(anim(ai).getBool("Hit"));
}

TEST_F(AnimatorFeedTest, AnAssetWithoutTheNamesHearsNothingAndLogsNothing) {
    // The steps below take this NPC through standing watch, a player in view, a hit and death, so
    // that each name its controller lacks has an occasion to be fed.
    AI& ai = animated("Plain", {0, 0, 0}, 2, plain);
    stepSeconds(1.2f);
    placePlayer({0, 0, 9});
    ai.CharacterDamageComponent->applyDamage(10);
    stepSeconds(2);
    ai.CharacterDamageComponent->applyDamage(500);
    step();
    for (const std::string& line : logTexts())
        EXPECT_EQ(line.find("animator on"), std::string::npos) << line;
}

} // namespace
} // namespace npc_test
