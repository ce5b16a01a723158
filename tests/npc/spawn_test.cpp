// Enabling and spawning: the spawn chance, hunting, the first waypoint, and bad set-ups.
#include "host/world.h"
#include "kits/shooter_npc/npc_spawner.h"
#include "kits/shooter_npc/waypoint_group.h"
#include "npc_fixture.h"

#include <algorithm>

namespace npc_test {
namespace {

class SpawnTest : public NpcTest {
protected:
    // Matches on a substring, so a test can name just the telling part of a message instead of its
    // full wording.
    bool logged(const std::string& part) {
        const auto texts = logTexts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
    // Builds a route whose points are children of one object. The parent is switched off before
    // anything is attached and back on last, so the group first becomes active when its waypoints
    // already exist. An empty list gives a group with no children.
    WaypointGroup& group(const std::vector<host::Vec3>& points) {
        host::GameObject& o = world().createObject("Route");
        o.setActive(false);
        for (size_t i = 0; i < points.size(); ++i)
            world().createObject("WP" + std::to_string(i), &o.transform()).transform().setPosition(points[i]);
        WaypointGroup& g = *o.addComponent<WaypointGroup>();
        o.setActive(true);
        return g;
    }
};

TEST_F(SpawnTest, SpawnChanceFollowsTheSeededDraw) {
    // The start hook draws once per NPC from the run's random source.
    struct Case {
        float chance;
        std::uint64_t seed;
    };
    // Chances of 1 and 0 pin the two ends; the same 0.5 under several seeds makes the result
    // depend on the draw itself.
    for (const Case c :
         {Case{1.0f, 1}, Case{0.0f, 1}, Case{0.5f, 1}, Case{0.5f, 2}, Case{0.5f, 3}, Case{0.5f, 7}}) {
        reopen(c.seed);
        AI& ai = npc("Guard", {0, 0, 0}, 2, [&](AI& a) { a.randomSpawnChance = c.chance; });
        // This is a copy of the generator, so drawing from it leaves the world's own sequence
        // untouched. It has to be taken before the step, while the NPC's draw is still the next
        // one. An NPC goes only when the draw is greater than its chance, so a draw equal to the
        // chance stays.
        host::Random expected = world().random();
        const bool stays = !(expected.value() > c.chance);
        // The NPC may be destroyed during the step, which would leave the reference dangling. The
        // handle can still be resolved afterwards and gives null for an object that is gone.
        const host::Handle handle = ai.gameObject().handle();
        step(2);
        EXPECT_EQ(host::Slots::resolve(handle) != nullptr, stays) << c.chance << " seed " << c.seed;
        EXPECT_EQ(registry->npcs().size(), stays ? 1u : 0u) << c.chance << " seed " << c.seed;
    }
}

TEST_F(SpawnTest, AHunterEndsInFactionTwoWithTheLongRangeAndRunsAtThePlayer) {
    // Faction 1 and a range of 12 are set so that the values read back later can only come from
    // the hunting set-up. The player stands 20 units off, beyond that first range.
    AI& ai = npc("Hunter", {0, 0, 0}, 1, [](AI& a) {
        a.huntPlayer = true;
        a.attackRange = 12;
        a.standWatch = false;
    });
    placePlayer({0, 0, -20});
    stepSeconds(0.5f);
    EXPECT_EQ(ai.factionNum, 2);
    EXPECT_EQ(ai.attackRange, 2048);
    EXPECT_EQ(ai.target.get(), &player->transform());
    EXPECT_FLOAT_EQ(ai.targetEyeHeight, 0.5f); // a quarter of the 2-unit capsule
    const float before = flatDistance(ai.transform().position(), player->transform().position());
    // Over these 1.5 seconds the hunter has to close more than 3 units, which is more than 2 units
    // per second on average.
    stepSeconds(1.5f);
    EXPECT_LT(flatDistance(ai.transform().position(), player->transform().position()), before - 3);
}

TEST_F(SpawnTest, FirstWaypointPicksThePatrolStartAndAnOutOfRangeNumberIsRefused) {
    // The number counts from 1; outside 1..n the NPC is refused a patrol and stands watch where it is.
    struct Case {
        int first;
        bool patrols;
    };
    for (const Case c : {Case{1, true}, Case{3, true}, Case{0, false}, Case{4, false}, Case{-2, false}}) {
        reopen();
        WaypointGroup& route = group({{5, 0, 0}, {5, 0, 5}, {0, 0, 5}});
        AI& ai = npc("Walker", {0, 0, 0}, 1, [&](AI& a) {
            a.standWatch = false;
            a.waypointGroup = &route;
            a.firstWaypoint = c.first;
        });
        stepSeconds(0.3f);
        if (c.patrols) {
            // The setting counts from 1 and the group's index from 0, so a first waypoint of 3 is
            // compared with at(2).
            EXPECT_EQ(ai.curWayPoint.get(), route.at(c.first - 1)) << c.first;
        } else {
            EXPECT_FALSE(ai.curWayPoint) << c.first;
            EXPECT_TRUE(logged("firstWaypoint " + std::to_string(c.first) + " is not in 1..3")) << c.first;
            EXPECT_LT(flatDistance(ai.startPosition, {0, 0, 0}), 0.01f) << c.first;
        }
    }
}

TEST_F(SpawnTest, AWaypointGroupWithoutWaypointsLeavesTheNpcWatching) {
    WaypointGroup& empty = group({});
    AI& ai = npc("Walker", {2, 0, 2}, 1, [&](AI& a) {
        // With standWatch off, the lack of waypoints is what keeps this NPC in place.
        a.standWatch = false;
        a.waypointGroup = &empty;
    });
    stepSeconds(2);
    EXPECT_FALSE(ai.curWayPoint);
    EXPECT_TRUE(ai.enabled());
    EXPECT_LT(flatDistance(ai.transform().position(), {2, 0, 2}), 0.3f);
}

TEST_F(SpawnTest, AnNpcWithoutPlayerIsReportedAndStillFightsNpcs) {
    AI& lone = npc("Lone", {0, 0, 0}, 2, [](AI& a) { a.playerObj = nullptr; });
    AI& foe = npc("Foe", {0, 0, 8}, 1);
    // The message is looked for before this test advances the world, so it has to come from
    // setting the NPC up and not from a later update.
    EXPECT_TRUE(logged("AI on Lone: no playerObj"));
    stepSeconds(3);
    EXPECT_EQ(lone.TargetAIComponent.get(), &foe);
    EXPECT_TRUE(lone.targetVisible);
}

TEST_F(SpawnTest, AHunterWithoutPlayerHasNothingToHuntAndStaysPut) {
    AI& ai = npc("Hunter", {3, 0, 3}, 2, [](AI& a) {
        a.playerObj = nullptr;
        a.huntPlayer = true;
    });
    stepSeconds(3);
    EXPECT_EQ(ai.factionNum, 2);
    EXPECT_FALSE(ai.target);
    EXPECT_LT(flatDistance(ai.transform().position(), {3, 0, 3}), 0.3f);
}

TEST_F(SpawnTest, AnNpcOffTheMeshSaysSoAndStaysInert) {
    AI& ai = npc("Lost", {0, 30, 200}, 2);
    stepSeconds(1);
    EXPECT_TRUE(logged("NPC can't find Navmesh:"));
    EXPECT_EQ(ai.spawnTime, 0);
    EXPECT_FALSE(ai.target);
}

TEST_F(SpawnTest, ASpawnerWithoutTemplateLogsOnceAndSpawnsNothing) {
    host::GameObject& o = world().createObject("Spawner");
    NpcSpawner& spawner = *o.addComponent<NpcSpawner>();
    spawner.totalSpawns = 3;
    spawner.spawnInterval = 0.2f;
    // One second covers about five intervals of 0.2, so a count of exactly one shows that the
    // message is not repeated at each chance to spawn.
    stepSeconds(1);
    EXPECT_EQ(spawner.spawnedCount, 0);
    const auto texts = logTexts();
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) {
                                return t == "NpcSpawner on Spawner: no template to spawn from";
                            }),
              1);
}

TEST_F(SpawnTest, ASpawnerMarksItsCopyAndSendsItOneWaypointOn) {
    WaypointGroup& route = group({{6, 0, 0}, {6, 0, 6}, {0, 0, 6}});
    AI& model = npc("Template", {0, 0, 0}, 3, [](AI& a) { a.standWatch = true; });
    model.gameObject().setActive(false);
    host::GameObject& o = world().createObject("Spawner");
    o.transform().setPosition({-4, 0, 0});
    NpcSpawner& spawner = *o.addComponent<NpcSpawner>();
    spawner.npcTemplate = &model.gameObject();
    spawner.waypointGroup = &route;
    spawner.firstWaypoint = 1;
    // The long delay keeps timed spawning out of the test's span, so the single copy counted below
    // is the one made by the direct call to spawn().
    spawner.spawnDelay = 100;
    step();
    // This position has to be read before the world steps again: it is the second waypoint now and
    // becomes the first one once the spawn routine has run.
    AI& copy = *static_cast<AI*>(spawner.spawn());
    // Sent on to the waypoint after the patrol's first; the spawn routine then makes the first its home.
    EXPECT_LT(flatDistance(copy.startPosition, route.at(1)->position()), 0.01f);
    stepSeconds(0.3f);
    ASSERT_EQ(spawner.alive().size(), 1u);
    EXPECT_TRUE(copy.spawned);
    EXPECT_EQ(copy.NPCSpawnerComponent.get(), &spawner);
    // The template has standWatch on, so a false value here shows that the spawner changed its
    // copy.
    EXPECT_FALSE(copy.standWatch);
    EXPECT_FALSE(copy.walkOnPatrol);
    EXPECT_TRUE(copy.orderedMove);
    EXPECT_EQ(copy.curWayPoint.get(), route.at(0));
    EXPECT_LT(flatDistance(copy.startPosition, route.at(0)->position()), 0.01f);
    EXPECT_TRUE(registry->contains(copy));
}

} // namespace
} // namespace npc_test
