// Hanging at an edge: the hold's distance keeping, moving sideways to the
// ends and around corners, the pull-up, wall climbing and jumping off.
#include "climb_fixture.h"
#include "engine/engine.h"

#include <cmath>
#include <string>
#include <vector>

using host::Key;
using host::Vec3;

namespace {

constexpr Vec3 kEdge{0, 3.2f, 0.7f};

} // namespace

TEST_F(ClimbTest, TheHoldKeepsItsDistanceToTwoDecimals) {
    struct Case {
        float offset; // the hero's distance from the edge line, in front of it
        float moved;  // toward the wall after one step
    };
    // Slow 0.7 * 0.02 / (2 / 1.5), fast 0.7 * 0.02 * 2 * 2 per step.
    const Case cases[] = {
        {0.204f, 0},      // reads 0.20 like the wanted distance
        {0.25f, 0.0105f}, // a little far: the slow rate
        {0.5f, 0.056f},   // far: the fast rate
        {0.15f, -0.0105f}, {0.05f, -0.056f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.offset);
        freshClimb();
        host::GameObject& l = ledge("climbObject", kEdge);
        HeroCtrl& c = hangFrom(l);
        hero().transform().setPosition(l.transform().transformPoint({0, -c.heightOffsetToEdge, -k.offset}));
        step();
        EXPECT_NEAR(localOn(l).z, -k.offset + k.moved, 1e-4f);
        EXPECT_NEAR(localOn(l).y, -c.heightOffsetToEdge, 1e-4f);
    }
}

TEST_F(ClimbTest, MovingSidewaysFollowsTheShimmyAndLetsGoPastTheEnd) {
    struct Case {
        float h;
        const char* endFlag;
        float firstHalfSpeed; // per second, in the first half of each shimmy cycle
        float secondHalfSpeed;
    };
    for (const Case& k : {Case{1, "HangR", 0.9f, 0.3f}, Case{-1, "HangL", 0.3f, 0.9f}}) {
        SCOPED_TRACE(k.endFlag);
        freshClimb();
        host::GameObject& l = ledge("climbObject", kEdge);
        HeroCtrl& c = hangFrom(l);
        axis("Horizontal", k.h);
        ASSERT_TRUE(stepUntil([&] { return stateName() == "Hang.Shimmy"; }, 1));

        // Each step's move along the ledge goes with the phase the step saw.
        std::vector<float> firstHalf, secondHalf;
        for (int i = 0; i < 50; ++i) {
            const float before = localOn(l).x;
            step();
            const float phase = HeroCtrlAccess::st(c).normalizedTime;        // as the step saw it
            const float moved = std::abs(localOn(l).x - before) * 4 / 0.02f; // the ledge is 4 wide
            (phase - std::floor(phase) < 0.5f ? firstHalf : secondHalf).push_back(moved);
        }
        ASSERT_FALSE(firstHalf.empty());
        ASSERT_FALSE(secondHalf.empty());
        for (float m : firstHalf)
            EXPECT_NEAR(m, k.firstHalfSpeed, 1e-3f);
        for (float m : secondHalf)
            EXPECT_NEAR(m, k.secondHalfSpeed, 1e-3f);

        ASSERT_TRUE(stepUntil([&] { return flag(k.endFlag); }, 6));
        EXPECT_GE(std::abs(localOn(l).x), 0.44f - 0.01f);
        EXPECT_EQ(c.climbState, ClimbState::Edge);
        ASSERT_TRUE(stepUntil([&] { return c.baseState == BaseState::Base; }, 2));
        EXPECT_GE(std::abs(localOn(l).x), 0.5f);
        EXPECT_FALSE(body().isKinematic);
        EXPECT_EQ(animator().controller, baseC);
        // It falls to the ground below.
        run(1.5f);
        EXPECT_NEAR(position().y, 0, 0.05f);
    }
}

TEST_F(ClimbTest, AnInnerCornerTakesTheHeroOntoTheNextLedge) {
    struct Case {
        float h;
        float yaw; // of the ledge met sideways
        float x;   // of its face
        const char* flag;
        float reach;
    };
    for (const Case& k : {Case{1, 90, 1.9f, "CornerR", 0.4f}, Case{-1, -90, -1.9f, "CornerL", -0.4f}}) {
        SCOPED_TRACE(k.flag);
        freshClimb();
        host::GameObject& first = ledge("climbObject", kEdge);
        // Its edge runs along z from the first ledge's edge line back toward the hero's side.
        host::GameObject& next = ledge("climbObject", {k.x, kEdge.y, kEdge.z - 1.8f}, k.yaw);
        HeroCtrl& c = hangFrom(first);
        axis("Horizontal", k.h);
        ASSERT_TRUE(stepUntil([&] { return c.climbState == ClimbState::Corner; }, 4));
        EXPECT_TRUE(flag(k.flag));
        EXPECT_FLOAT_EQ(HeroCtrlAccess::cornerReach(c), k.reach);
        EXPECT_EQ(HeroCtrlAccess::curT(c).get(), &next.transform());
        // Met before the first ledge's end.
        EXPECT_LT(std::abs(localOn(first).x), 0.44f);

        axis("Horizontal", 0);
        ASSERT_TRUE(stepUntil([&] { return c.climbState != ClimbState::Corner; }, 4));
        EXPECT_EQ(c.climbState, ClimbState::Edge);
        EXPECT_FALSE(flag(k.flag));
        EXPECT_LE(host::angle(hero().transform().right(), next.transform().right()), 0.01f);
        EXPECT_TRUE(stepUntil([&] { return settledOn(next, c); }, 2));
        // Round the corner, 0.4 along the new edge from where the hands met
        // it, 0.2 in from its end.
        EXPECT_NEAR(localOn(next).x * 4, -k.h * (2 - 0.2f - 0.4f), 0.05f);
    }
}

TEST_F(ClimbTest, ThePullUpRisesThenStepsOntoTheTop) {
    // The top is a slab 0.3 proud of a block below it.
    climbable("Block", {0, 3, 1}, 0, 4, 0, {1, 3, 2}, {0, -1.5f, 1});
    host::GameObject& top =
        climbable("climbObjectTop", kEdge, 0, 4, kClimbLayer, {1, 0.2f, 2.3f}, {0, -0.1f, 1.15f});
    HeroCtrl& c = hangFrom(top);
    ASSERT_TRUE(HeroCtrlAccess::isTop(c));
    press(Key::E);
    EXPECT_EQ(c.climbState, ClimbState::Top);
    EXPECT_TRUE(flag("Top"));
    const Vec3 hung = localOn(top);

    // Straight up while the first 40 % of the move plays (20 steps at its
    // 1 per second), at 0.7 * 8 per second.
    const auto pullUpPast = [&](float t) {
        return HeroCtrlAccess::st(c).isTag("Top") && HeroCtrlAccess::st(c).normalizedTime > t;
    };
    ASSERT_TRUE(stepUntil([&] { return pullUpPast(0.37f); }, 2));
    EXPECT_FALSE(HeroCtrlAccess::isTop(c));
    EXPECT_NEAR(localOn(top).y - hung.y, 20 * 0.02f * 0.7f * 8, 1e-3f);
    EXPECT_NEAR(localOn(top).z, hung.z, 1e-4f);
    EXPECT_TRUE(body().isKinematic);
    // Then forward over the edge, then the body falls free onto the top.
    ASSERT_TRUE(stepUntil([&] { return pullUpPast(0.6f); }, 1));
    EXPECT_GT(localOn(top).z, 0.1f);
    ASSERT_TRUE(stepUntil([&] { return c.baseState == BaseState::Base; }, 2));
    EXPECT_FALSE(body().isKinematic);
    EXPECT_EQ(animator().controller, baseC);
    run(0.5f);
    EXPECT_NEAR(position().y, kEdge.y, 0.05f);
    EXPECT_GT(localOn(top).z, 0);
    EXPECT_TRUE(c.Grounded());
}

TEST_F(ClimbTest, APullUpWithoutItsTaggedMoveNeverProgresses) {
    host::AnimatorControllerDefinition def = climb_test::controller();
    for (host::AnimatorState& s : def.layers[0].states)
        if (s.tag == "Top") s.tag = "";
    climbAsset = &engine().assets().add<host::AnimatorController>("ClimbUntagged", std::move(def));
    host::GameObject& top = ledge("climbObjectTop", kEdge);
    HeroCtrl& c = hangFrom(top);
    press(Key::E);
    ASSERT_EQ(c.climbState, ClimbState::Top);
    const Vec3 held = position();
    run(3);
    EXPECT_EQ(c.climbState, ClimbState::Top);
    EXPECT_EQ(c.baseState, BaseState::Climb);
    EXPECT_LT(distance(position(), held), 1e-4f);
}

TEST_F(ClimbTest, AWallIsClimbedToItsTopBandThenHeldAtTheEdge) {
    // Face 0.45 in front of the standing hero.
    host::GameObject& w = wall("climbWall", {0, 5, 1}, 5);
    HeroCtrl& c = climber();
    enterClimbMode(c);
    climbWith(1);
    ASSERT_EQ(c.climbState, ClimbState::Wall);
    step();
    EXPECT_TRUE(flag("WallClimb"));
    // Drawn in to the hanging distance, then up at 0.7 * 1.3 of a unit a second.
    run(1);
    EXPECT_NEAR(std::abs(localOn(w).z), c.climbOffsetToWall, 0.006f);
    const float y0 = position().y;
    run(0.5f);
    EXPECT_NEAR(position().y - y0, 0.5f * 50 * 0.02f * 0.7f * 1.3f, 0.02f);

    ASSERT_TRUE(stepUntil([&] { return c.climbState == ClimbState::Edge; }, 5));
    EXPECT_LT(std::abs(localOn(w).y), c.heightOffsetToEdge * 1.1f);
    EXPECT_FALSE(flag("WallClimb"));
    axis("Vertical", 0);
    EXPECT_TRUE(stepUntil([&] { return settledOn(w, c); }, 2));
    // A wall can be pulled up over.
    press(Key::E);
    EXPECT_EQ(c.climbState, ClimbState::Top);
    ASSERT_TRUE(stepUntil([&] { return c.baseState == BaseState::Base; }, 3));
    run(0.5f);
    EXPECT_NEAR(position().y, 5, 0.05f);
}

TEST_F(ClimbTest, ClimbingDownAWallLetsGoAtItsFootOrOnTheGround) {
    struct Case {
        const char* what;
        float bottom;
        bool groundedAtLetGo;
    };
    for (const Case& k : {Case{"to the ground", 0, true}, Case{"off its foot", 1.1f, false}}) {
        SCOPED_TRACE(k.what);
        freshClimb();
        wall("climbWall", {0, 5, 1}, 5 - k.bottom);
        HeroCtrl& c = climber();
        enterClimbMode(c);
        climbWith(1);
        ASSERT_EQ(c.climbState, ClimbState::Wall);
        run(1.5f);
        ASSERT_GT(position().y, 0.9f);
        axis("Vertical", -1);
        ASSERT_TRUE(stepUntil([&] { return c.climbState == ClimbState::None; }, 5));
        EXPECT_EQ(c.Grounded(), k.groundedAtLetGo);
        step();
        EXPECT_EQ(c.baseState, BaseState::Base);
        EXPECT_FALSE(body().isKinematic);
    }
}

TEST_F(ClimbTest, JumpingWhilePushingJumpsOffElseJustLetsGo) {
    for (const float v : {0.0f, 1.0f, -1.0f}) {
        SCOPED_TRACE(v);
        freshClimb();
        host::GameObject& l = ledge("climbObject", kEdge);
        HeroCtrl& c = hangFrom(l);
        axis("Vertical", v);
        press(Key::Space);
        EXPECT_EQ(c.climbState, ClimbState::None);
        EXPECT_EQ(HeroCtrlAccess::jumpOffNext(c), v != 0);
        step();
        EXPECT_EQ(c.baseState, BaseState::Base);
        EXPECT_FALSE(body().isKinematic);
    }
}

TEST_F(ClimbTest, AnOverhangSwingsOnceOnArrivalAndHoldsStillMeanwhile) {
    host::GameObject& l = ledge("climbObjectOh", kEdge);
    HeroCtrl& c = climber();
    enterClimbMode(c);
    climbWith(1);
    axis("Vertical", 0);
    ASSERT_TRUE(stepUntil([&] { return c.climbState == ClimbState::Edge; }, 3));
    EXPECT_TRUE(flag("Overhang"));
    EXPECT_TRUE(HeroCtrlAccess::isOverhang(c));

    axis("Horizontal", 1);
    ASSERT_TRUE(
        stepUntil([&] { return HeroCtrlAccess::st(c).isTag("Oh") && !animator().inTransition(0); }, 1));
    // The swing has taken the flag up; no sideways move while it plays.
    EXPECT_FALSE(flag("Overhang"));
    EXPECT_FALSE(HeroCtrlAccess::isOverhang(c));
    const float x = localOn(l).x;
    for (int i = 0; i < 100 && HeroCtrlAccess::st(c).isTag("Oh"); ++i) {
        EXPECT_FLOAT_EQ(localOn(l).x, x);
        step();
    }
    // Once, then the hero hangs and moves on.
    EXPECT_TRUE(stepUntil([&] { return localOn(l).x > x + 0.01f; }, 2));
    EXPECT_FALSE(flag("Overhang"));
    EXPECT_NE(stateName(), "Climb.Overhang");
}

TEST_F(ClimbTest, AHoldTakenFromTheSceneIsLetGo) {
    host::GameObject& l = ledge("climbObject", kEdge);
    HeroCtrl& c = hangFrom(l);
    const host::Quat heading = hero().transform().rotation();
    world().destroy(l);
    step(); // gone at the end of this frame
    step();
    EXPECT_EQ(c.climbState, ClimbState::None);
    step();
    EXPECT_EQ(c.baseState, BaseState::Base);
    EXPECT_FALSE(body().isKinematic);
    EXPECT_LT(host::angle(hero().transform().rotation(), heading), 0.01f);
    run(1.5f);
    EXPECT_NEAR(position().y, 0, 0.05f);
}
