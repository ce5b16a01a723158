// Obstacles changed while the scene runs: only their tiles are rebuilt, and
// agents route round the obstacle's new place.
#include "engine/engine.h"
#include "engine/navigation/navigation_system.h"
#include "navigation_fixture.h"

#include <cmath>

namespace navigation_test {
namespace {

using host::Vec3;

class RuntimeObstacleTest : public NavigationTest {
protected:
    const engine::NavMeshUpdate& lastUpdate() { return engine::NavigationSystem::of(world()).lastUpdate(); }
};

// A path that runs straight from its first corner to its last; a corner may
// still sit on the line where it crosses a tile corner.
bool straight(const host::NavMeshPath& path) {
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i)
        length += host::distance(path.corners[i - 1], path.corners[i]);
    return path.corners.size() >= 2 &&
           length - host::distance(path.corners.front(), path.corners.back()) < 1e-3f;
}

// The wall first stands aside; moved across the agent's way, it turns the
// agent round its end, and the rebuild stays within the tiles it touched.
TEST_F(RuntimeObstacleTest, AMovedWallTurnsAgentsRoundItsNewPlace) {
    ground({80, 1, 80});
    host::NavMeshObstacle& wall = obstacle({30, 1, 30}, {20, 2, 1});
    host::NavMeshAgent& a = agent({0, 0, -10});
    const Vec3 goal{0, 0, 10};
    ASSERT_TRUE(a.setDestination(goal));
    engine.step(10);
    EXPECT_LT(std::abs(a.transform().position().x), 0.2f) << "walks straight while the way is clear";

    wall.transform().setPosition({0, 1, 0}); // x from -10 to 10, right across
    navigation().rebuild();
    EXPECT_FALSE(lastUpdate().whole);
    EXPECT_GT(lastUpdate().tilesBuilt, 0);
    EXPECT_LT(lastUpdate().tilesBuilt, 25) << "an 80 x 80 ground has 81 tiles; the wall touches a few";

    float widest = 0;
    for (int i = 0;
         i < 1200 && std::hypot(a.transform().position().x, a.transform().position().z - 10) > 0.2f; ++i) {
        engine.step();
        const Vec3 p = a.transform().position();
        ASSERT_FALSE(std::abs(p.x) < 10 && std::abs(p.z) < 0.5f) << "inside the moved wall at frame " << i;
        widest = std::max(widest, std::abs(p.x));
    }
    EXPECT_LT(std::hypot(a.transform().position().x, a.transform().position().z - 10), 0.2f);
    EXPECT_GT(widest, 10.4f) << "went round an end of the wall";

    host::NavMeshPath path;
    ASSERT_TRUE(navigation().calculatePath({25, 0, 25}, {35, 0, 35}, path));
    EXPECT_TRUE(straight(path)) << "where the wall stood is open again";
}

// Switching an obstacle on between frames rebuilds its tiles before the next query.
TEST_F(RuntimeObstacleTest, AnObstacleSwitchedOnBlocksTheWayAtOnce) {
    ground({80, 1, 80});
    host::NavMeshObstacle& wall = obstacle({0, 1, 0}, {20, 2, 1});
    wall.setEnabled(false);
    host::NavMeshPath path;
    ASSERT_TRUE(navigation().calculatePath({0, 0, -10}, {0, 0, 10}, path));
    EXPECT_TRUE(straight(path));
    wall.setEnabled(true);
    ASSERT_TRUE(navigation().calculatePath({0, 0, -10}, {0, 0, 10}, path));
    EXPECT_FALSE(straight(path));
    EXPECT_FALSE(lastUpdate().whole);
}

} // namespace
} // namespace navigation_test
