// The crowd's cheaper avoidance: two groups crossing head-on round a block,
// as enemies do on the levels' open ground, neither overlap nor jam.
#include "engine/engine.h"
#include "navigation_fixture.h"

#include <cmath>
#include <vector>

namespace navigation_test {
namespace {

using host::Vec3;

class CrowdAvoidanceTest : public NavigationTest {};

TEST_F(CrowdAvoidanceTest, GroupsCrossingHeadOnNeitherOverlapNorJam) {
    ground({40, 1, 40});
    obstacle({0, 1, 0}, {6, 2, 6});
    std::vector<host::NavMeshAgent*> agents;
    std::vector<Vec3> goals;
    for (int i = 0; i < 40; ++i) {
        const float x = -6 + (i % 10) * 1.3f, z = 10 + (i / 10 % 2) * 1.5f;
        const float side = i < 20 ? -1.0f : 1.0f;
        agents.push_back(&agent({x, 0, side * z}));
        // Goals twice as far apart as the starts: those who have arrived
        // leave room to pass between them.
        goals.push_back({-2 * x, 0, -side * (2 * z - 8)});
        ASSERT_TRUE(agents.back()->setDestination(goals.back()));
    }
    float closest = 1e9f;
    int frame = 0, arrived = 0;
    for (; frame < 60 * 40 && arrived < 40; ++frame) {
        engine.step();
        arrived = 0;
        for (size_t i = 0; i < agents.size(); ++i) {
            const Vec3 p = agents[i]->transform().position();
            arrived += std::hypot(p.x - goals[i].x, p.z - goals[i].z) < 0.5f ? 1 : 0;
            for (size_t j = i + 1; j < agents.size(); ++j) {
                const Vec3 q = agents[j]->transform().position();
                closest = std::min(closest, std::hypot(p.x - q.x, p.z - q.z));
            }
        }
    }
    EXPECT_EQ(arrived, 40) << "after " << frame << " frames";
    EXPECT_GT(closest, 0.7f) << "two agents of radius 0.5 nearly on top of each other";
}

} // namespace
} // namespace navigation_test
