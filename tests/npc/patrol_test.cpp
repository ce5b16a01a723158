// Patrols on the real crowd: the waypoint order, turning back, one-way patrols, following and commands.
#include "host/world.h"
#include "kits/shooter_npc/waypoint_group.h"
#include "npc_fixture.h"

#include <vector>

namespace npc_test {
namespace {

class PatrolTest : public NpcTest {
protected:
    // The waypoints go into the group in the order given, so an index in the group is also an
    // index into points and the tests can compare plain numbers.
    WaypointGroup& route(const std::vector<host::Vec3>& points) {
        host::GameObject& o = world().createObject("Route");
        WaypointGroup& g = *o.addComponent<WaypointGroup>();
        for (size_t i = 0; i < points.size(); ++i) {
            host::GameObject& wp = world().createObject("WP" + std::to_string(i), &o.transform());
            wp.transform().setPosition(points[i]);
            g.wayPoints.emplace_back(&wp.transform());
        }
        return g;
    }
    // Faction 1 leaves a player who has not hurt it alone, so the player in the scene does not
    // interrupt the walk.
    AI& patroller(WaypointGroup& g, bool once = false) {
        return npc("Patrol", {0, 0, 0}, 1, [&](AI& a) {
            a.standWatch = false;
            a.waypointGroup = &g;
            a.patrolOnce = once;
            a.walkSpeed = 3;
        });
    }
    // The waypoints the NPC heads for, each time it changes, for `seconds`; it changes on arrival.
    std::vector<int> headings(AI& ai, WaypointGroup& g, float seconds) {
        std::vector<int> seen;
        const float until = now() + seconds;
        while (now() < until) {
            // An index of -1 means that the current waypoint is not one of this group's, and is
            // left out. Frames spent on the same heading count once, but a return is kept: 0, 0,
            // 1, 1, 0 is recorded as 0, 1, 0.
            const int n = g.indexOf(ai.curWayPoint.get());
            if (n >= 0 && (seen.empty() || seen.back() != n)) seen.push_back(n);
            step();
        }
        return seen;
    }
};

// Calls the picker directly, so nothing has to walk. countBackwards holds the direction between
// picks and changes at the ends: from index 2 going forward the answer is 1, and the flag becomes
// true.
TEST_F(PatrolTest, NextWaypointWalksTheListForthAndBack) {
    WaypointGroup& three = route({{4, 0, 0}, {4, 0, 4}, {0, 0, 4}});
    AI& ai = npc("Picker", {0, 0, 0}, 1, [&](AI& a) { a.waypointGroup = &three; });
    struct Case {
        int from;
        bool backwards;
        int next;
        bool backwardsAfter;
    };
    for (const Case c : {
             Case{0, false, 1, false}, // forward
             Case{2, false, 1, true},  // the last turns back
             Case{1, true, 0, true},   // backward
             Case{0, true, 1, false},  // the first turns forward again
             Case{-1, true, 0, false}, // not in the list: forward to the first
         }) {
        // Set again for each case, because the pick before may have flipped it.
        ai.countBackwards = c.backwards;
        EXPECT_EQ(ai.PickNextWaypoint(nullptr, c.from), three.at(c.next)) << c.from << " " << c.backwards;
        EXPECT_EQ(ai.countBackwards, c.backwardsAfter) << c.from << " " << c.backwards;
    }
}

// The sixth heading comes after five arrivals, with legs of 6 units each: 30 units, or about 10
// seconds at speed 3. The 16 seconds leave room for slowing down at the corners.
TEST_F(PatrolTest, APatrolVisitsItsWaypointsInOrderAndTurnsBack) {
    WaypointGroup& g = route({{0, 0, 6}, {6, 0, 6}, {6, 0, 0}});
    AI& ai = patroller(g);
    std::vector<int> seen = headings(ai, g, 16);
    // Checked before the resize, which would fill a shorter list up with zeros. Further headings
    // are cut off, since their number depends on the exact arrival times.
    ASSERT_GE(seen.size(), 6u);
    seen.resize(6);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 1, 0, 1}));
}

// With two points both are ends, so from the arrival at 1 onward each arrival flips the direction.
// Three arrivals cover 15 units, about 5 of the 12 seconds.
TEST_F(PatrolTest, APatrolOfTwoAlternates) {
    WaypointGroup& g = route({{0, 0, 5}, {5, 0, 5}});
    AI& ai = patroller(g);
    std::vector<int> seen = headings(ai, g, 12);
    ASSERT_GE(seen.size(), 4u);
    seen.resize(4);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(PatrolTest, AOneWayPatrolStopsAtTheLastWaypointAndWatchesFromThere) {
    WaypointGroup& g = route({{0, 0, 5}, {5, 0, 5}});
    AI& ai = patroller(g, true);
    // The way is 10 units long, a little over 3 seconds at speed 3, so the NPC has been at the end
    // for some time when it is checked.
    stepSeconds(10);
    EXPECT_EQ(g.indexOf(ai.curWayPoint.get()), 1);
    // The post it holds from now on is the last waypoint itself, no longer the place where it was
    // created. The body may stop a little short of it, hence the wider limit on the next line.
    EXPECT_LT(flatDistance(ai.startPosition, {5, 0, 5}), 0.01f);
    EXPECT_LT(flatDistance(ai.transform().position(), {5, 0, 5}), ai.pickNextDestDist);
    // It holds the spot instead of turning back.
    stepSeconds(3);
    EXPECT_LT(flatDistance(ai.transform().position(), {5, 0, 5}), ai.pickNextDestDist);
    // An ordinary patrol would have set this flag at the last waypoint; a one-way patrol must not.
    EXPECT_FALSE(ai.countBackwards);
}

TEST_F(PatrolTest, AFollowerStopsNearThePlayerRunsWhenFarAndStaysWhenTold) {
    AI& ai = npc("Buddy", {0, 0, 0}, 1, [](AI& a) {
        a.followOnUse = true;
        a.walkSpeed = 2;
    });
    stepSeconds(1.2f);
    placePlayer({0, 0, -12});
    ai.CommandNPC();
    EXPECT_TRUE(ai.followPlayer);
    ASSERT_TRUE(stepUntil(
        [&] {
            // Twice the stopping distance ends the wait while the follower is still closing in, so
            // the speed read afterwards is that of the approach.
            return flatDistance(ai.transform().position(), {0, 0, -12}) <= 2 * ai.pickNextDestDist;
        },
        6));
    EXPECT_EQ(ai.speedAmt, ai.runSpeed);
    stepSeconds(3);
    EXPECT_LE(flatDistance(ai.transform().position(), {0, 0, -12}), ai.pickNextDestDist + 0.5f);
    // A use within half a second of the last toggle only counts toward the joke.
    const float before = ai.commandedTime;
    ai.CommandNPC();
    EXPECT_FALSE(ai.followPlayer);
    // When told to stay, it takes the spot where it stands as its new post.
    EXPECT_LT(flatDistance(ai.startPosition, ai.transform().position()), 0.01f);
    // One frame is far shorter than half a second, so the next command must not switch following
    // back on.
    step();
    ai.CommandNPC();
    EXPECT_FALSE(ai.followPlayer);
    EXPECT_GT(ai.commandedTime, before);
}

TEST_F(PatrolTest, AnOrderedMoveRunsToTheSpotAndAStartedTurnStopsWithinAFrame) {
    AI& ai = npc("Runner", {0, 0, 0}, 1);
    stepSeconds(0.5f);
    // The point lies about 55 degrees off +Z, so the turn cannot be over after a single step and
    // is still there to be interrupted.
    ai.startRotateTowards({10, 0, 7}, 1, 5, false);
    step();
    EXPECT_TRUE(ai.turning);
    ai.GoToPosition({8, 0, 8}, true);
    step();
    EXPECT_FALSE(ai.turning);
    // The request to cancel must be used up too, not left standing for the next turn.
    EXPECT_FALSE(ai.cancelRotate);
    // The spot is about 11.3 units away, so arriving within 5 seconds takes an average of up to
    // 2.3 units a second.
    ASSERT_TRUE(stepUntil(
        [&] {
            return flatDistance(ai.transform().position(), {8, 0, 8}) < ai.pickNextDestDist;
        },
        5));
    EXPECT_EQ(ai.speedAmt, ai.runSpeed);
}

// The NPC already faces +Z and the point is straight ahead, so there is no angle to close. The
// flag is read without a step, which shows that the turn ends inside the call.
TEST_F(PatrolTest, ATurnTowardAPointOnTheSameLineEndsAtOnce) {
    AI& ai = npc("Turner", {0, 0, 0}, 1);
    stepSeconds(0.5f);
    ai.startRotateTowards({0, 0, 9}, 1, 5, false);
    EXPECT_FALSE(ai.turning);
}

} // namespace
} // namespace npc_test
