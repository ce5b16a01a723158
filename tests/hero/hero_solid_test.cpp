// Root motion moves a solid hero: walls stop it at every gait and frame rate,
// it slides along a wall met at an angle, the obstacle probes keep seeing
// what it pushes against, and a vault still carries it over a low obstacle.
#include "hero_controllers.h"
#include "hero_fixture.h"

#include "engine/engine.h"

#include <algorithm>
#include <cmath>

using host::Key;
using host::Vec3;

namespace {

constexpr float kRadius = 0.35f; // the fixture's capsule
constexpr float kTolerance = 0.02f;

class HeroSolidTest : public HeroTest {
protected:
    void box(const char* name, Vec3 center, Vec3 size) {
        host::GameObject& o = world().createObject(name);
        o.transform().setPosition(center);
        o.addComponent<host::BoxCollider>()->size = size;
    }
    // Starts the gait's state, hero standing at the origin facing +Z.
    HeroCtrl& heroIn(Key gait) {
        HeroCtrl& h = buildHero();
        run(0.2f);
        if (gait != Key::None) press(gait);
        run(0.3f);
        return h;
    }
};

struct PushCase {
    const char* gait;
    Key key;
    int fps;
};

} // namespace

// A 0.4-thick wall 2.5 ahead, pushed into for 4 s.
TEST_F(HeroSolidTest, WallsStopTheHeroAtEveryGaitAndFrameRate) {
    const PushCase cases[] = {
        {"walk", Key::X, 30},           {"walk", Key::X, 50},           {"walk", Key::X, 60},
        {"run", Key::None, 30},         {"run", Key::None, 50},         {"run", Key::None, 60},
        {"sprint", Key::LeftShift, 30}, {"sprint", Key::LeftShift, 50}, {"sprint", Key::LeftShift, 60},
    };
    const float face = 2.5f, back = 2.9f;
    for (const PushCase& c : cases) {
        SCOPED_TRACE(std::string(c.gait) + " at " + std::to_string(c.fps) + " fps");
        fresh();
        world().time().setTargetFrameRate(c.fps);
        box("Wall", {0, 1.5f, (face + back) / 2}, {6, 3, back - face});
        HeroCtrl& h = heroIn(c.key);
        axis("Vertical", 1);
        float deepest = 0, furthest = 0;
        for (int i = 0; i < 4 * c.fps; ++i) {
            step();
            deepest = std::max(deepest, position().z + kRadius - face);
            furthest = std::max(furthest, position().z);
        }
        EXPECT_LE(deepest, kTolerance);
        EXPECT_LT(furthest, back);
        EXPECT_GT(furthest, face - kRadius - 0.05f) << "reaches the wall";
        EXPECT_TRUE(h.Grounded());
        EXPECT_NEAR(position().y, 0, 0.05f);
        EXPECT_NEAR(position().x, 0, 0.05f);
    }
}

// Heading 30 degrees off a wall along +Z: the hero keeps the motion along it.
TEST_F(HeroSolidTest, AWallMetAtAnAngleIsSlidAlong) {
    const float face = 1.0f;
    box("Wall", {face + 0.2f, 1.5f, 20}, {0.4f, 3, 40});
    HeroCtrl& h = heroIn(Key::None);
    hero().transform().setRotation(host::Quat::euler(0, 30, 0));
    axis("Vertical", 1);
    run(1.5f);
    const Vec3 start = position();
    float deepest = 0;
    for (int i = 0; i < 100; ++i) {
        step();
        deepest = std::max(deepest, position().x + kRadius - face);
    }
    const float speed = hero_test::kMoveSpeed * h.moveSpeed;
    EXPECT_NEAR(position().x, face - kRadius, kTolerance);
    EXPECT_LE(deepest, kTolerance);
    // Along the wall: the 30-degree heading's share of the speed, over 2 s.
    EXPECT_NEAR(position().z - start.z, speed * std::cos(30 * host::kDeg2Rad) * 2, speed * 0.15f);
}

// Pushing at run speed into an obstacle: the probes keep seeing it for 2 s.
TEST_F(HeroSolidTest, VaultFlagsHoldWhilePushingIntoAnObstacle) {
    struct Case {
        const char* what;
        float height;
        const char* flag;
    } cases[] = {{"low", 0.9f, "WallLow"}, {"high", 2, "WallHigh"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        box("Obstacle", {0, c.height / 2, 1.8f}, {2.5f, c.height, 0.6f});
        heroIn(Key::None);
        axis("Vertical", 1);
        int frame = 0;
        while (!flag(c.flag) && frame++ < 100)
            step();
        ASSERT_TRUE(flag(c.flag)) << "seen on the way in";
        for (int i = 0; i < 100; ++i) {
            step();
            ASSERT_TRUE(flag(c.flag)) << "frame " << i << " of pushing";
        }
        EXPECT_LE(position().z + kRadius, 1.5f + kTolerance);
    }
}

// A jump against the low obstacle vaults: the hero ends on it or beyond it.
TEST_F(HeroSolidTest, AVaultStillCarriesTheHeroOverALowObstacle) {
    box("Obstacle", {0, 0.45f, 1.8f}, {2.5f, 0.9f, 0.6f});
    heroIn(Key::None);
    axis("Vertical", 1);
    while (!flag("WallLow") && position().z < 2)
        step();
    run(0.3f);
    press(Key::Space);
    for (int i = 0; i < 10 && animator().currentState(0).tag != "LedgeJump"; ++i)
        step();
    EXPECT_EQ(animator().currentState(0).tag, "LedgeJump");
    run(1.5f);
    EXPECT_GT(position().z, 1.5f) << "over the obstacle's front face";
}
