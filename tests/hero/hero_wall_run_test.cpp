// Wall running in the air and the obstacle probes on the ground, in Base and
// in Combat, on the real physics world and animator.
#include "hero_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

using host::Key;
using host::Vec3;

namespace {

// Where a wall stands around a hero at the origin facing +Z (capsule radius 0.35).
enum Wall { Left = 1, Right = 2, Front = 4 };

class HeroWallRunTest : public HeroTest, public ::testing::WithParamInterface<BaseState> {
protected:
    // A wall box given by its centre and size; solid, on layer 0. Queries
    // see its size from the next physics step on.
    void box(Vec3 center, Vec3 size) {
        host::GameObject& o = world().createObject("Wall");
        o.transform().setPosition(center);
        o.addComponent<host::BoxCollider>()->size = size;
        step();
    }
    void walls(int which) {
        // Side faces 0.1 beyond the capsule; the front face inside the 0.55 reach.
        if (which & Left) box({-0.95f, 3, 5}, {1, 6, 30});
        if (which & Right) box({0.95f, 3, 5}, {1, 6, 30});
        if (which & Front) box({0, 3, 0.95f}, {3, 6, 1});
    }
    HeroCtrl& airborneHero(std::function<void(HeroCtrl&)> more = {}) {
        return buildHero({.position = {0, 2, 0}, .configure = [&](HeroCtrl& c) {
                              c.baseState = GetParam();
                              if (more) more(c);
                          }});
    }
};

struct StartCase {
    const char* what;
    int walls;
    float v;
    bool kinematic;
    bool jump;
    bool presetLeft; // "WallRunL" already up before the step
    bool left, right, up;
    Vec3 velocity; // after the step, gravity's 0.02 s included
};

const StartCase kStartCases[] = {
    {"too slow, flags unchanged", Left, 0.19f, false, false, true, true, false, false, {0, -0.196f, 0}},
    {"no wall clears the flags", 0, 0.2f, false, false, true, false, false, false, {0, -0.196f, 0}},
    {"left wall", Left, 1, false, false, false, true, false, false, {0, 2.804f, 1}},
    {"right wall", Right, 0.6f, false, false, false, false, true, false, {0, 2.804f, 0.6f}},
    {"both sides raise both flags", Left | Right, 1, false, false, false, true, true, false, {0, 2.804f, 1}},
    {"wall in front drifts at 0.5", Front, 1, false, false, false, false, false, true, {0, -0.196f, 0.5f}},
    {"side and front both flagged", Left | Front, 1, false, false, false, true, false, true, {0, 2.804f, 1}},
    {"backwards is too slow", Left, -1, false, false, false, false, false, false, {0, -0.196f, 0}},
    {"kinematic body changes nothing", Left, 1, true, false, false, false, false, false, {0, 0, 0}},
};

} // namespace

TEST_P(HeroWallRunTest, StartConditions) {
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.what);
        fresh();
        walls(c.walls);
        axis("Vertical", c.v);
        if (c.jump) hold(Key::Space);
        HeroCtrl& h = airborneHero([&](HeroCtrl& ctrl) {
            ctrl.transform().gameObject().getComponent<host::Rigidbody>()->isKinematic = c.kinematic;
            ctrl.transform().gameObject().getComponent<host::Animator>()->setBool("WallRunL", c.presetLeft);
        });
        EXPECT_FALSE(h.Grounded());
        EXPECT_EQ(flag("WallRunL"), c.left);
        EXPECT_EQ(flag("WallRunR"), c.right);
        EXPECT_EQ(flag("WallRunUp"), c.up);
        const Vec3 vel = body().velocity();
        EXPECT_NEAR(vel.x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(vel.y, c.velocity.y, 1e-3f);
        EXPECT_NEAR(vel.z, c.velocity.z, 1e-3f);
    }
}

TEST_P(HeroWallRunTest, JumpDuringAWallRunRaisesJump) {
    walls(Left);
    axis("Vertical", 1);
    hold(Key::Space);
    airborneHero();
    EXPECT_TRUE(flag("WallRunL"));
    EXPECT_TRUE(flag("Jump"));
}

TEST_P(HeroWallRunTest, NothingChangesWhileTheAnimatorIsInTransition) {
    walls(Left);
    airborneHero(); // standing still: no run, but the fall begins to blend in
    axis("Vertical", 1);
    step();
    ASSERT_TRUE(animator().inTransition(0));
    EXPECT_FALSE(flag("WallRunL"));
    EXPECT_LT(body().velocity().y, 0);
    while (animator().inTransition(0))
        step();
    step();
    EXPECT_TRUE(flag("WallRunL"));
    EXPECT_GT(body().velocity().y, 2);
}

TEST_P(HeroWallRunTest, RunAlongTheWallThenCoolDown) {
    walls(Left);
    axis("Vertical", 1);
    HeroCtrl& h = airborneHero();
    const Vec3 start = position();
    std::vector<std::string> states;
    float highest = start.y;
    float widest = 0;
    // The run lasts a quarter of the cooldown base, 0.5 s; watch a little longer.
    for (int frame = 0; frame < 27; ++frame) {
        if (states.empty() || states.back() != stateName()) states.push_back(stateName());
        highest = std::max(highest, position().y);
        widest = std::max(widest, std::abs(position().x - start.x));
        step();
    }
    EXPECT_NE(std::find(states.begin(), states.end(), "WallRun.RunL"), states.end());
    EXPECT_GT(highest, start.y + 0.5f);
    EXPECT_GT(position().z - start.z, 0.4f);
    EXPECT_LT(widest, 0.05f);
    EXPECT_FALSE(h.canWallRun);
    EXPECT_FALSE(flag("WallRunL"));

    // Still beside the wall, pushing forward: no new run until the lockout ends.
    run(1);
    EXPECT_FALSE(h.canWallRun);
    EXPECT_FALSE(flag("WallRunL"));
    run(1);
    EXPECT_TRUE(h.canWallRun);
}

// A second cooldown started 0.3 s into the first runs its own three steps on
// the shared flag: the lock still ends 2.5 s after the first run began.
TEST_P(HeroWallRunTest, OverlappingCooldownsShareTheFlag) {
    walls(Left);
    axis("Vertical", 1);
    HeroCtrl& h = airborneHero();
    const double first = world().time().time();
    animator().play("WallRun.RunL", 0);
    auto at = [&](double t) {
        while (world().time().time() < first + t - 1e-6)
            step();
    };
    at(0.3);
    EXPECT_TRUE(h.canWallRun);
    // The run state gone, the next step at the wall starts another cooldown.
    animator().play("Jump.Fall", 0);
    step();
    EXPECT_TRUE(flag("WallRunL"));
    at(0.48);
    EXPECT_TRUE(h.canWallRun);
    at(0.54);
    EXPECT_FALSE(h.canWallRun);
    EXPECT_FALSE(flag("WallRunL"));
    at(2.48);
    EXPECT_FALSE(h.canWallRun);
    at(2.54);
    EXPECT_TRUE(h.canWallRun);
}

struct ObstacleCase {
    const char* what;
    float v;
    float bottom, top; // of the box 0.4 in front
    bool low, high;
};

const ObstacleCase kObstacleCases[] = {
    {"nothing in front", 1, 0, 0, false, false},
    {"knee-high box", 1, 0, 1, true, false},
    {"wall covering both heights", 1, 0, 3, false, true},
    {"beam at head height only", 0.6f, 1.2f, 2, false, true},
    {"too slow, whatever stands there", 0.49f, 0, 3, false, false},
};

TEST_P(HeroWallRunTest, LowAndHighObstacleInFront) {
    for (const ObstacleCase& c : kObstacleCases) {
        SCOPED_TRACE(c.what);
        fresh();
        if (c.top > c.bottom) box({0, (c.bottom + c.top) / 2, 0.9f}, {2, c.top - c.bottom, 1});
        axis("Vertical", c.v);
        HeroCtrl& h = buildHero({.configure = [&](HeroCtrl& ctrl) {
            ctrl.baseState = GetParam();
            auto* anim = ctrl.transform().gameObject().getComponent<host::Animator>();
            anim->setBool("WallLow", true);
            anim->setBool("WallHigh", true);
        }});
        EXPECT_TRUE(h.Grounded());
        EXPECT_EQ(flag("WallLow"), c.low);
        EXPECT_EQ(flag("WallHigh"), c.high);
    }
}

TEST_P(HeroWallRunTest, JumpAtAWallPicksAVariant) {
    box({0, 1.5f, 0.9f}, {2, 3, 1});
    axis("Vertical", 1);
    hold(Key::Space);
    buildHero({.configure = [&](HeroCtrl& ctrl) {
        ctrl.baseState = GetParam();
        ctrl.transform().gameObject().getComponent<host::Animator>()->setInteger("RandomM", 7);
    }});
    const int variant = animator().getInteger("RandomM");
    EXPECT_GE(variant, 0);
    EXPECT_LE(variant, 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, HeroWallRunTest, ::testing::Values(BaseState::Base, BaseState::Combat),
                         [](const auto& info) { return info.param == BaseState::Base ? "Base" : "Combat"; });
