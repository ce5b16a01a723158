// A fast body lands on the surface instead of sinking in and climbing back
// out: the walking forms' capsule (content/scenes/GamePlay.json) dropped onto
// the ground at the speeds a fall or a jump reaches.
#include "engine/engine.h"
#include "physics_fixture.h"

#include <algorithm>
#include <string>

namespace physics_test {
namespace {

using host::Vec3;

class LandingTest : public PhysicsTest {
protected:
    host::Rigidbody& walker(Vec3 at) {
        host::GameObject& o = object("walker", at);
        host::Rigidbody& rb = *o.addComponent<host::Rigidbody>();
        host::CapsuleCollider& capsule = *o.addComponent<host::CapsuleCollider>();
        capsule.center = {0, 1, 0};
        capsule.radius = 0.5f;
        capsule.height = 2;
        rb.setFreezeRotation(true);
        return rb;
    }
};

TEST_F(LandingTest, FallingCapsuleStopsAtTheGround) {
    struct Case {
        float speed;  // downwards, as it starts its last stretch
        float height; // of the feet above the ground then
    };
    // Heights spread the moment of touching across the step; from 5 u/s up a
    // body is swept ahead.
    const Case cases[] = {{12, 0.05f}, {12, 0.13f}, {12, 0.21f}, {12, 1.0f},
                          {6, 0.07f},  {20, 0.3f},  {40, 0.5f},  {80, 1.1f}};
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.speed) + " u/s from " + std::to_string(c.height);
        box("ground", {0, -0.5f, 0}, {20, 1, 20});
        host::Rigidbody& rb = walker({0, c.height, 0});
        rb.setVelocity({0, -c.speed, 0});
        float lowest = c.height;
        int landed = -1;
        for (int i = 0; i < 40; ++i) {
            engine.step(1);
            const float y = rb.transform().position().y;
            lowest = std::min(lowest, y);
            if (landed < 0 && y < 0.02f) landed = i;
        }
        ASSERT_GE(landed, 0) << what;
        EXPECT_GT(lowest, -0.02f) << what;
        EXPECT_NEAR(rb.transform().position().y, 0, 0.02f) << what << " rests on the ground";
        EXPECT_NEAR(rb.velocity().y, 0, 1e-3f) << what;
        world().destroy(rb.gameObject());
        world().destroy(*world().find("ground"));
        engine.step(1);
    }
}

// Sweeping ahead stops bodies only at what they would meet: a fast body
// passing beside a wall, or moving away from the ground, keeps its speed.
TEST_F(LandingTest, OnlySurfacesAheadStopABody) {
    box("ground", {0, -0.5f, 0}, {40, 1, 40});
    box("wall", {0, 1, 2}, {10, 2, 0.5f});
    host::Rigidbody& runner = walker({-10, 0, 0});
    host::Rigidbody& jumper = walker({10, 0, -10});
    engine.step(5);
    runner.setVelocity({30, 0, 0});
    jumper.setVelocity({0, 15, 0});
    engine.step(1);
    EXPECT_NEAR(runner.transform().position().x, -10 + 30 * 0.02f, 0.01f) << "friction only";
    EXPECT_NEAR(jumper.velocity().y, 15 - 9.81f * 0.02f, 1e-3);
}

} // namespace
} // namespace physics_test
