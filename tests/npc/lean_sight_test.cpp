// Sight of the player's lean object as the level builds the rig: the lean
// collider is a trigger inside the player's capsule, which belongs to the
// player's body. A guard that heard a shot and a friend the player shot both
// see the lean object through that capsule and fire from where they stand.
#include "host/world.h"
#include "npc_fixture.h"

#include <cmath>

namespace npc_test {
namespace {

class LeanSightTest : public NpcTest {
protected:
    LeanSightTest() { asInTheLevel(); }
    void asInTheLevel() {
        player->addComponent<host::Rigidbody>();
        walker->leanCol->isTrigger = true;
    }
    int shots(AI& ai) { return ai.NPCAttackComponent->shotsFired; }
    // Steps until the first shot; the distance between the two then, or -1.
    float distanceAtFirstShot(AI& ai, float seconds) {
        if (!stepUntil([&] { return shots(ai) > 0; }, seconds)) return -1;
        return flatDistance(ai.transform().position(), player->transform().position());
    }
};

// Behind the guard, out of its sight until it hears the shot.
TEST_F(LeanSightTest, AGuardThatHeardAShotFiresFromRange) {
    AI& ai = npc("Guard", {0, 0, 0}, 2);
    placePlayer({0, 0, -10});
    stepSeconds(3);
    ASSERT_EQ(shots(ai), 0);
    weapon->lastShotTime = now();
    ASSERT_TRUE(stepUntil([&] { return ai.heardPlayer; }, 1));
    EXPECT_TRUE(stepUntil([&] { return ai.target.get() == &lean->transform() && ai.targetVisible; }, 1))
        << "sees the lean object through the player's capsule";
    EXPECT_GT(distanceAtFirstShot(ai, 5), 8);
}

TEST_F(LeanSightTest, AFriendShotByThePlayerFiresBack) {
    AI& friendly = npc("Friend", {0, 0, 0}, 1);
    placePlayer({0, 0, 10});
    stepSeconds(2);
    ASSERT_EQ(shots(friendly), 0);
    friendly.CharacterDamageComponent->applyDamage(40, &weapon->gameObject(), false);
    ASSERT_TRUE(friendly.playerAttacked);
    EXPECT_GT(distanceAtFirstShot(friendly, 5), 8);
}

// The carrier counts only for a target riding on another body: an NPC seen
// behind a wall is still blocked by the wall, and the lean object seen past
// a solid box between is blocked too.
TEST_F(LeanSightTest, WallsStillBlockTheLeanObject) {
    host::GameObject& wall = w().createObject("Wall");
    wall.transform().setPosition({0, 1.5f, 5});
    wall.addComponent<host::BoxCollider>()->size = {6, 3, 0.4f};
    AI& ai = npc("Guard", {0, 0, 0}, 2);
    placePlayer({0, 0, 10});
    stepSeconds(2);
    ai.target = &lean->transform();
    ai.targetEyeHeight = 0;
    ai.attackedTime = now();
    ai.CanSeeTarget();
    EXPECT_FALSE(ai.targetVisible);
    EXPECT_TRUE(ai.sightBlocked);
}

} // namespace
} // namespace npc_test
