/*
 * Checks what the navigation mesh answers to point samples, raycasts and path queries, and when it
 * follows changes to the scene. Each test places boxes through the fixture and then queries
 * straight away, mostly without stepping the engine. Expected positions are worked out from the
 * box sizes plus the agent radius, 0.5 unless a test changes it, and compared through a tolerance
 * for the mesh's cells. Enabling, disabling and new build settings show in the next query, whereas
 * a moved surface needs rebuild().
 */
#include "engine/engine.h"
#include "navigation_fixture.h"

namespace navigation_test {
namespace {

using host::Vec3;

class MeshTest : public NavigationTest {};

// Where the mesh ends beside a wall: a radius off it, give or take a cell
// (rasterising and eroding round outward, never inward).
void expectEdge(float actual, float nominal) {
    // The band is lopsided: for a nominal 2.5 it accepts 2.4 to 2.95, since the mesh may stop well
    // short of a wall but hardly closer than the radius.
    EXPECT_GE(actual, nominal - 0.1f);
    EXPECT_LE(actual, nominal + 0.45f);
}

TEST_F(MeshTest, SamplePositionFindsTheNearestWalkablePoint) {
    ground();
    obstacle({0, 1, 0}, {4, 2, 4});
    struct Case {
        Vec3 point;
        float maxDistance;
        bool found;
    };
    // The obstacle with its margin ends at 2.5, so (3, 1, 3) has mesh exactly 1 below it: within
    // 2, beyond 0.5. From (12, 0, 0) the mesh starts about 2.5 away, and from the obstacle's top
    // the nearest mesh is at least 2.5 to the side.
    const Case cases[] = {
        {{3, 1, 3}, 2, true},     // straight down
        {{3, 1, 3}, 0.5f, false}, // too far above
        {{12, 0, 0}, 1, false},   // beside the ground
        {{0, 2, 0}, 1, false},    // on top of the obstacle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point.x << "," << c.point.y << "," << c.point.z);
        host::NavMeshHit hit;
        ASSERT_EQ(navigation().samplePosition(c.point, hit, c.maxDistance), c.found);
        EXPECT_EQ(hit.hit, c.found);
    }

    host::NavMeshHit hit;
    ASSERT_TRUE(navigation().samplePosition({3, 1, 3}, hit, 2));
    EXPECT_NEAR(hit.position.x, 3, 1e-3f);
    EXPECT_NEAR(hit.position.y, 0, 0.01f);
    EXPECT_NEAR(hit.distance, 1, 0.01f);

    ASSERT_TRUE(navigation().samplePosition({12, 0, 0}, hit, 3));
    expectEdge(10 - hit.position.x, 0.5f); // the ground's rim, eroded by a radius
    EXPECT_NEAR(hit.distance, 12 - hit.position.x, 1e-3f);

    // The 0.5 offset makes the +z face the nearest, so the exit side is not a tie. The hit is
    // about 2 away, within the limit of 3.
    ASSERT_TRUE(navigation().samplePosition({0, 0, 0.5f}, hit, 3)); // inside the obstacle: pushed out
    expectEdge(hit.position.z, 2.5f);
}

TEST_F(MeshTest, RaycastStopsAtTheEdgeOfAnObstacle) {
    ground();
    obstacle({0, 1, 0}, {20, 2, 1}); // a wall right across
    host::NavMeshHit hit;
    // True means the ray was blocked. The hit lies near z = -1, about 4 from the start, and its
    // normal points back towards the start.
    EXPECT_TRUE(navigation().raycast({0, 0, -5}, {0, 0, 5}, hit));
    expectEdge(-hit.position.z, 1); // half the wall plus a radius short
    EXPECT_NEAR(hit.distance, 5 + hit.position.z, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 0.05f);

    // Runs parallel to the wall and meets nothing, so the position is the ray's own end. The hit
    // is reused from the blocked ray, which shows that its flag is cleared.
    EXPECT_FALSE(navigation().raycast({-5, 0, -5}, {5, 0, -5}, hit));
    EXPECT_NEAR(hit.position.x, 5, 1e-3f);
    EXPECT_FALSE(hit.hit);
}

TEST_F(MeshTest, CalculatePathGoesRoundObstaclesAndRejectsOffMeshEnds) {
    ground();
    // The wall runs from x = -10, flush with the ground's rim, to x = 6, so the right end is the
    // only way round. That is why the widest corner below is measured with its sign, against 6
    // plus the radius less 0.1.
    obstacle({-2, 1, 0}, {16, 2, 1});
    host::NavMeshPath path;
    ASSERT_TRUE(navigation().calculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.status, host::NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().z, -5, 1e-3f);
    EXPECT_NEAR(path.corners.back().z, 5, 1e-3f);
    float widest = 0;
    for (Vec3 c : path.corners)
        widest = std::max(widest, c.x);
    EXPECT_GT(widest, 6.4f);

    EXPECT_FALSE(navigation().calculatePath({0, 0, -5}, {60, 0, 60}, path));
    EXPECT_EQ(path.status, host::NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

// An island the walker cannot reach: the path ends as near as it gets.
TEST_F(MeshTest, UnreachableTargetGivesAPartialPath) {
    ground({10, 1, 10});
    host::GameObject& island = world().createObject("island");
    island.transform().setPosition({0, -0.5f, 20});
    island.addComponent<host::NavMeshSurface>()->size = {10, 1, 10};
    host::NavMeshPath path;
    ASSERT_TRUE(navigation().calculatePath({0, 0, 0}, {0, 0, 20}, path));
    EXPECT_EQ(path.status, host::NavMeshPathStatus::Partial);
    // The ground ends at z = 5 and the island starts at 15, so the last corner must still be on
    // the near side.
    EXPECT_LT(path.corners.back().z, 5);
}

TEST_F(MeshTest, RotatedAndScaledSurfacesBakeInWorldSpace) {
    host::GameObject& o = world().createObject("strip");
    o.transform().setPosition({0, -0.5f, 0});
    o.transform().setRotation(host::Quat::euler(0, 90, 0));
    o.transform().setLocalScale({2, 1, 1});
    o.addComponent<host::NavMeshSurface>()->size = {10, 1, 2}; // 20 long along world z, 2 wide along x
    host::NavMeshHit hit;
    EXPECT_TRUE(navigation().samplePosition({0, 0, 9}, hit, 0.5f));
    // This point would be on the mesh if the rotation were ignored, as the long side would then
    // lie along x.
    EXPECT_FALSE(navigation().samplePosition({5, 0, 0}, hit, 0.5f));
}

TEST_F(MeshTest, SurfacesChangingRebuildTheMesh) {
    host::NavMeshSurface& floor = ground();
    host::NavMeshAgent& a = agent({0, 0, 0});
    EXPECT_TRUE(a.isOnNavMesh());

    floor.setEnabled(false);
    EXPECT_FALSE(navigation().hasMesh());
    EXPECT_FALSE(a.isOnNavMesh());

    floor.setEnabled(true);
    engine.step();
    EXPECT_TRUE(a.isOnNavMesh()) << "seated again on the new mesh";

    // Moving a surface needs an explicit rebuild.
    floor.transform().setPosition({100, -0.5f, 0});
    host::NavMeshHit hit;
    // The old place still answers here, and stops doing so only after the rebuild.
    EXPECT_TRUE(navigation().samplePosition({0, 0, 0}, hit, 0.5f));
    navigation().rebuild();
    EXPECT_FALSE(navigation().samplePosition({0, 0, 0}, hit, 0.5f));
    EXPECT_TRUE(navigation().samplePosition({100, 0, 0}, hit, 0.5f));
    EXPECT_FALSE(a.isOnNavMesh());
}

TEST_F(MeshTest, BuildSettingsCarveForTheAgentSize) {
    ground();
    obstacle({0, 1, 0}, {2, 2, 2});
    host::NavMeshHit hit;
    // 1.2 is outside the box, whose face is at 1, but inside the margin, so the sample is pushed
    // out to 1.5, and to 2.5 once the radius is 1.5.
    ASSERT_TRUE(navigation().samplePosition({1.2f, 0, 0}, hit, 2));
    expectEdge(hit.position.x, 1.5f);
    host::NavMeshBuildSettings wide = navigation().buildSettings();
    wide.agentRadius = 1.5f;
    navigation().setBuildSettings(wide);
    ASSERT_TRUE(navigation().samplePosition({1.2f, 0, 0}, hit, 2));
    expectEdge(hit.position.x, 2.5f);
}

} // namespace
} // namespace navigation_test
