/*
 * Walks navigation agents over small flat worlds and checks where they get to, how fast they move
 * and what they report on the way. A test lays out its world with ground, obstacle and agent calls
 * or loads a JSON scene, gives the agent a destination, then steps the engine and reads the
 * results. Order matters: an agent that is not on a mesh refuses a destination, and an accepted
 * one is planned only during the next frame. A frame is a sixtieth of a second, so frame counts
 * below can be read as times.
 */
#include "engine/engine.h"
#include "navigation_fixture.h"

#include <cmath>
#include <vector>

namespace navigation_test {
namespace {

using host::Vec3;

// Leaves out the height, so a point slightly above the ground and the agent standing on it count
// as the same place.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class AgentTest : public NavigationTest {};

// A wall across the straight line: the agent walks round its end, never
// through it, and arrives facing where it walked.
TEST_F(AgentTest, ReachesDestinationAroundObstacle) {
    ground();
    obstacle({-2, 1, 0}, {16, 2, 1}); // x from -10 to 6: the way round is past x = 6
    host::NavMeshAgent& a = agent({0, 0, -5});
    const Vec3 goal{0, 0, 5};
    ASSERT_TRUE(a.setDestination(goal));

    float widest = 0;
    // The 900 frames, 15 seconds, are only a ceiling: the loop ends on arrival, and an agent that
    // never arrives fails the distance check below instead of hanging the test.
    for (int i = 0; i < 900 && flatDistance(a.transform().position(), goal) > 0.1f; ++i) {
        engine.step();
        const Vec3 p = a.transform().position();
        // The wall is 1 deep around z = 0 and ends at x = 6, so a point with x below 6 and z
        // within 0.5 of zero lies inside it. Checking each frame catches an agent that cuts
        // through and still arrives.
        ASSERT_FALSE(p.x < 6 && std::abs(p.z) < 0.5f) << "inside the wall at frame " << i;
        widest = std::max(widest, p.x);
    }
    const Vec3 p = a.transform().position();
    EXPECT_LT(flatDistance(p, goal), 0.1f);
    EXPECT_NEAR(p.y, 0, 0.02f) << "stands on the ground's top";
    EXPECT_GT(widest, 6.4f) << "went round the wall's end, clear by its radius";
    EXPECT_TRUE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    EXPECT_LT(a.remainingDistance(), 0.1f);
    // Last leg runs from the wall's end back toward x = 0: facing -x and +z.
    const Vec3 f = a.transform().forward();
    EXPECT_LT(f.x, 0);
    EXPECT_GT(f.z, 0);
}

TEST_F(AgentTest, RemainingDistanceFollowsThePathNotTheStraightLine) {
    ground();
    obstacle({-2, 1, 0}, {16, 2, 1});
    host::NavMeshAgent& a = agent({0, 0, -5});
    a.setDestination({0, 0, 5});
    EXPECT_TRUE(a.pathPending()) << "the crowd plans during the next frame";
    // Until the path is planned its length is unknown, and the distance reads as infinite rather
    // than zero, which would look like arrival.
    EXPECT_TRUE(std::isinf(a.remainingDistance()));
    engine.step();
    EXPECT_FALSE(a.pathPending());
    // Round the end at x ~ 6.5: two legs of about sqrt(6.5^2 + 5^2).
    EXPECT_GT(a.remainingDistance(), 15.5f);
    EXPECT_LT(a.remainingDistance(), 17.5f);
}

// The agent brakes to a halt `stoppingDistance` short of the destination.
TEST_F(AgentTest, StopsAtStoppingDistance) {
    // nearest and farthest bound the distance that may be left when the agent has come to rest.
    struct Case {
        float stopping;
        bool autoBraking;
        float nearest, farthest;
    };
    // Without braking it only starts to slow at the stopping point: speed^2 / (2 acceleration) = 0.77
    // further.
    for (const Case c : {Case{0, true, 0, 0.05f}, Case{2, true, 1.95f, 2.2f}, Case{3, false, 2.1f, 2.6f}}) {
        SCOPED_TRACE(testing::Message() << "stopping " << c.stopping << " braking " << c.autoBraking);
        // GoogleTest calls SetUp once per test, not per loop pass, so it is called again here
        // before each case lays its own ground and agent.
        SetUp();
        ground();
        host::NavMeshAgent& a = agent({0, 0, -7});
        a.stoppingDistance = c.stopping;
        a.autoBraking = c.autoBraking;
        ASSERT_TRUE(a.setDestination({0, 0, 7}));
        engine.step(600);
        const float left = flatDistance(a.transform().position(), {0, 0, 7});
        EXPECT_GE(left, c.nearest);
        EXPECT_LE(left, c.farthest);
        EXPECT_LT(a.velocity().magnitude(), 0.05f);
        // Arriving does not drop the path, so hasPath cannot be used to tell whether the agent is
        // still walking.
        EXPECT_TRUE(a.hasPath());
    }
}

TEST_F(AgentTest, AgentOffTheMeshStaysPutUntilMovedOntoIt) {
    ground();
    host::NavMeshAgent& a = agent({50, 0, 50});
    EXPECT_FALSE(a.isOnNavMesh());
    // A refused destination returns false and leaves no path behind, so there is nothing to start
    // walking later when the agent reaches the mesh.
    EXPECT_FALSE(a.setDestination({0, 0, 0}));
    EXPECT_FALSE(a.hasPath());
    engine.step(60);
    EXPECT_EQ(a.transform().position(), (Vec3{50, 0, 50}));
    EXPECT_EQ(a.velocity(), Vec3{});

    a.transform().setPosition({3, 0.5f, 3}); // within its height above the ground
    engine.step();
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_NEAR(a.transform().position().y, 0, 0.02f) << "snapped down onto the mesh";
}

TEST_F(AgentTest, SceneWithoutMeshLeavesAgentsOff) {
    engine.loadJson(R"({"name": "bare", "objects": [
        {"name": "walker", "position": [1, 0, 2], "components": [{"type": "NavMeshAgent", "speed": 6}]}
    ]})");
    host::GameObject* o = world().find("walker");
    ASSERT_NE(o, nullptr);
    auto* a = o->getComponent<host::NavMeshAgent>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->speed, 6);
    EXPECT_FALSE(navigation().hasMesh());
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->setDestination({5, 0, 5}));
    engine.step(30);
    EXPECT_EQ(o->transform().position(), (Vec3{1, 0, 2}));
}

TEST_F(AgentTest, DesignedSceneSeatsAgentsAtLoad) {
    engine.loadJson(R"({"name": "yard", "objects": [
        {"name": "floor", "static": true, "position": [0, -0.5, 0],
         "components": [{"type": "NavMeshSurface", "size": [20, 1, 20]}]},
        {"name": "crate", "static": true, "position": [0, 1, 0],
         "components": [{"type": "NavMeshObstacle", "size": [2, 2, 2]}]},
        {"name": "walker", "position": [0, 0, -4], "components": [{"type": "NavMeshAgent", "speed": 5}]}
    ]})");
    // No frame has been stepped yet, so the agent must have been put on the mesh by the load
    // itself.
    auto* a = world().find("walker")->getComponent<host::NavMeshAgent>();
    EXPECT_TRUE(a->isOnNavMesh());
    // The crate covers x and z from -1 to 1, right across the line from z = -4 to 4, so arriving
    // also shows that the scene's obstacle was taken into account.
    ASSERT_TRUE(a->setDestination({0, 0, 4}));
    EXPECT_LT(walk(*a, {0, 0, 4}, 0.2f, 300), 300);
}

TEST_F(AgentTest, WarpMovesOnlyOntoTheMesh) {
    ground();
    host::NavMeshAgent& a = agent({-5, 0, -5});
    ASSERT_TRUE(a.setDestination({5, 0, -5}));
    engine.step(10);

    EXPECT_FALSE(a.warp({100, 0, 0}));
    const Vec3 before = a.transform().position();
    EXPECT_TRUE(a.warp({5, 0.3f, 5}));
    EXPECT_NEAR(flatDistance(a.transform().position(), {5, 0, 5}), 0, 1e-3f);
    EXPECT_NE(a.transform().position(), before);
    EXPECT_NEAR(a.transform().position().y, 0, 0.02f);
    // The destination survives the jump.
    EXPECT_LT(walk(a, {5, 0, -5}, 0.2f, 400), 400);
}

// Code moving the object (a re-parented car) teleports the agent; it keeps its destination.
TEST_F(AgentTest, MovedByCodeDrivesOnToItsDestination) {
    ground();
    host::NavMeshAgent& a = agent({-8, 0, 0});
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    engine.step(20);
    host::GameObject& spot = world().createObject("spot");
    spot.transform().setPosition({0, 0, 8});
    a.transform().setParent(&spot.transform());
    // A zero local position puts the agent exactly on its new parent, at (0, 0, 8), far from where
    // the crowd last had it.
    a.transform().setLocalPosition({});
    engine.step();
    EXPECT_LT(flatDistance(a.transform().position(), {0, 0, 8}), 0.2f) << "starts from where it was put";
    a.transform().setParent(nullptr);
    EXPECT_LT(walk(a, {8, 0, 0}, 0.2f, 400), 400);
}

TEST_F(AgentTest, StoppedAgentBrakesHoldsItsPathAndResumes) {
    ground();
    host::NavMeshAgent& a = agent({0, 0, -8});
    ASSERT_TRUE(a.setDestination({0, 0, 8}));
    engine.step(60);
    EXPECT_GT(a.velocity().magnitude(), 3);

    a.setStopped(true);
    EXPECT_TRUE(a.isStopped());
    engine.step(60);
    // Taken after a second of braking. From here the position must stay exactly equal, since even
    // a tiny leftover drift would move a stopped agent over time.
    const Vec3 held = a.transform().position();
    EXPECT_LT(a.velocity().magnitude(), 1e-3f);
    engine.step(30);
    EXPECT_EQ(a.transform().position(), held);
    EXPECT_TRUE(a.hasPath());
    EXPECT_EQ(a.destination(), (Vec3{0, 0, 8}));

    a.setStopped(false);
    EXPECT_LT(walk(a, {0, 0, 8}, 0.2f, 400), 400);
}

TEST_F(AgentTest, SpeedAndAccelerationShapeTheWalk) {
    ground();
    host::NavMeshAgent& a = agent({0, 0, -8});
    a.speed = 2;
    a.acceleration = 4;
    ASSERT_TRUE(a.setDestination({0, 0, 8}));
    engine.step(16); // plan, then a quarter second of acceleration
    // A quarter second at 4 gives a speed of 1, so 1.1 leaves a little room and is still well
    // under the top speed of 2.
    EXPECT_LT(a.velocity().magnitude(), 1.1f) << "limited by the acceleration";
    engine.step(60);
    // Another second at 4 would take it to 5, so a reading of 2 shows that the speed limit holds.
    EXPECT_NEAR(a.velocity().magnitude(), 2, 0.05f);
    EXPECT_NEAR(a.desiredVelocity().z, 2, 0.05f);
    // The new speed has to reach an agent that is already walking, without its destination being
    // set again.
    a.speed = 0;
    engine.step(60);
    EXPECT_LT(a.velocity().magnitude(), 1e-3f) << "a zero speed halts the agent";
}

// With updatePosition off the object stays where code puts it while the agent walks on.
TEST_F(AgentTest, AgentWithoutPositionUpdatesLeavesTheObjectAlone) {
    ground();
    host::NavMeshAgent& a = agent({0, 0, -8});
    a.updatePosition = false;
    ASSERT_TRUE(a.setDestination({0, 0, 8}));
    engine.step(60);
    EXPECT_EQ(a.transform().position(), (Vec3{0, 0, -8}));
    // nextPosition is where the agent itself is: it has gone more than 2 from its start at z = -8
    // while the object has not moved.
    EXPECT_GT(a.nextPosition().z, -6);
    // Had the agent followed the object, its x would now be near 5. The checks below want it still
    // on its own line at x = 0.
    a.transform().setPosition({5, 0, 0});
    engine.step();
    EXPECT_GT(a.nextPosition().z, -6) << "not teleported by the object's move";
    EXPECT_LT(std::abs(a.nextPosition().x), 0.05f);
}

TEST_F(AgentTest, DisabledAgentLeavesTheCrowdAndRejoinsWithoutItsPath) {
    ground();
    host::NavMeshAgent& a = agent({0, 0, -8});
    // Stands at the origin, exactly on the line from z = -8 to 8, so as long as it is in the crowd
    // the walker has to swerve.
    host::NavMeshAgent& blocker = agent({0, 0, 0}, "blocker");
    ASSERT_TRUE(a.setDestination({0, 0, 8}));
    blocker.setEnabled(false);
    EXPECT_FALSE(blocker.isOnNavMesh());
    a.setEnabled(false);
    const Vec3 parked = a.transform().position();
    engine.step(30);
    EXPECT_EQ(a.transform().position(), parked);

    a.setEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    // Disabling dropped the path, so the destination has to be given again after enabling.
    ASSERT_TRUE(a.setDestination({0, 0, 8}));
    // With the blocker gone the way is straight.
    float widest = 0;
    // The step comes after the measurement, so the starting position is measured too.
    for (int i = 0; i < 200; ++i, engine.step())
        widest = std::max(widest, std::abs(a.transform().position().x));
    EXPECT_LT(widest, 0.05f);
}

TEST_F(AgentTest, CopiesWalkOnTheirOwn) {
    ground();
    host::NavMeshAgent& a = agent({-5, 0, -5});
    a.speed = 5;
    ASSERT_TRUE(a.isOnNavMesh());
    const Vec3 parked = a.transform().position();
    host::GameObject& copy = world().instantiate(a.gameObject(), Vec3{5, 0, -5}, host::Quat::identity());
    auto* b = copy.getComponent<host::NavMeshAgent>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->speed, 5);
    // Only the copy gets a destination. The original must not move at all, which the exact
    // comparison below checks.
    ASSERT_TRUE(b->setDestination({5, 0, 5}));
    EXPECT_LT(walk(*b, {5, 0, 5}, 0.2f, 300), 300);
    EXPECT_EQ(a.transform().position(), parked);
    // Destroying the copy must take only its own agent out of the crowd and leave the original
    // seated.
    world().destroy(copy);
    engine.step(5);
    EXPECT_TRUE(a.isOnNavMesh());
}

// More agents than the crowd first holds: it grows and every agent still walks.
TEST_F(AgentTest, CrowdGrowsPastItsFirstSize) {
    // The larger ground holds 10 rows of 20 agents, 1.5 apart. Rows start at z from -18 to -4.5,
    // so goals 20 further on lie between 2 and 15.5.
    ground({40, 1, 40});
    std::vector<host::NavMeshAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        agents.push_back(&agent({-15 + (i % 20) * 1.5f, 0, -18 + (i / 20) * 1.5f}));
        ASSERT_TRUE(agents.back()->setDestination(agents.back()->transform().position() + Vec3{0, 0, 20}));
    }
    engine.step(60);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(agents[i]->isOnNavMesh());
        // Each agent is measured from its own row: the last one starts at -4.5 and must have
        // passed -3.
        EXPECT_GT(agents[i]->transform().position().z, -18 + (i / 20) * 1.5f + 1.5f);
    }
}

// Several agents crossing paths: same inputs, same positions, bit for bit.
TEST_F(AgentTest, CrowdRunsAreRepeatable) {
    auto run = [this] {
        SetUp();
        ground();
        std::vector<host::NavMeshAgent*> agents;
        for (int i = 0; i < 8; ++i) {
            // Runs from -3.5 to 3.5. Every agent heads for its mirrored point, so all the straight
            // lines meet at the origin and the agents must avoid each other there.
            const float s = static_cast<float>(i) - 3.5f;
            agents.push_back(&agent({s, 0, i % 2 ? -7.0f : 7.0f}, "a" + std::to_string(i)));
            agents.back()->setDestination({-s, 0, i % 2 ? 7.0f : -7.0f});
        }
        engine.step(240);
        std::vector<Vec3> out;
        for (auto* a : agents)
            out.push_back(a->transform().position());
        return out;
    };
    const auto first = run();
    // Compared without tolerance: any dependence on leftover state from the first run would show
    // here.
    EXPECT_EQ(first, run());
    EXPECT_NE(first[0], (Vec3{-3.5f, 0, 7})) << "they did walk";
}

} // namespace
} // namespace navigation_test
