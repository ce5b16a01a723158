// A patrolling NPC's colliders stop meeting the player's capsule, once, as
// soon as the player is there to be ignored.
#include "host/world.h"
#include "kits/shooter_npc/waypoint_group.h"
#include "npc_fixture.h"

namespace npc_test {
namespace {

class NpcCapsuleIgnoreTest : public NpcTest {
protected:
    AI& patroller() {
        host::GameObject& o = world().createObject("Route");
        WaypointGroup& g = *o.addComponent<WaypointGroup>();
        for (const host::Vec3 at : {host::Vec3{6, 0, 0}, host::Vec3{6, 0, 6}}) {
            host::GameObject& wp = world().createObject("WP", &o.transform());
            wp.transform().setPosition(at);
            g.wayPoints.emplace_back(&wp.transform());
        }
        return npc("Patrol", {0, 0, 0}, 1, [&](AI& a) {
            a.standWatch = false;
            a.waypointGroup = &g;
            // A collider below the NPC, on its weapon hand, is one of its colliders too.
            host::GameObject& hand = world().createObject("Hand", &a.transform());
            hand.addComponent<host::SphereCollider>()->radius = 0.1f;
        });
    }
    bool ignoresCapsule(const AI& ai) {
        host::CapsuleCollider* capsule = walker->capsuleCollider();
        for (const host::Ref<host::Collider>& c : ai.colliders)
            if (!w().physics().getIgnoreCollision(*c, *capsule)) return false;
        return true;
    }
};

TEST_F(NpcCapsuleIgnoreTest, PatrolIgnoresThePlayersCapsuleWithEveryCollider) {
    AI& ai = patroller();
    ASSERT_EQ(ai.colliders.size(), 2u);
    EXPECT_FALSE(ai.collisionState);
    EXPECT_FALSE(ignoresCapsule(ai));
    ASSERT_TRUE(stepUntil([&] { return ai.collisionState; }, 1));
    EXPECT_TRUE(ignoresCapsule(ai));
    EXPECT_FALSE(w().physics().getIgnoreCollision(*ai.colliders[0], *walker->leanCol)) << "only the capsule";

    // Once in its life: an ignore lifted by other code stays lifted.
    w().physics().ignoreCollision(*ai.colliders[0], *walker->capsuleCollider(), false);
    stepSeconds(1);
    EXPECT_FALSE(w().physics().getIgnoreCollision(*ai.colliders[0], *walker->capsuleCollider()));
}

TEST_F(NpcCapsuleIgnoreTest, WaitsForAnActivePlayerAndSkipsWatchers) {
    player->setActive(false);
    AI& ai = patroller();
    AI& watcher = npc("Watcher", {-6, 0, 0}, 1);
    stepSeconds(1);
    EXPECT_FALSE(ai.collisionState);
    EXPECT_FALSE(ignoresCapsule(ai));

    player->setActive(true);
    ASSERT_TRUE(stepUntil([&] { return ai.collisionState; }, 1));
    EXPECT_TRUE(ignoresCapsule(ai));
    stepSeconds(1);
    EXPECT_FALSE(watcher.collisionState) << "standing watch leaves the capsule alone";
    EXPECT_FALSE(ignoresCapsule(watcher));
}

} // namespace
} // namespace npc_test
