// The climb probe and the move onto a hold, on the real physics world: what
// is climbable, how a hold is taken, and how the hero arrives or lets go.
#include "climb_fixture.h"

#include <string>

using host::Key;
using host::Vec3;

namespace {

// A ledge's edge 3.2 up, 0.2 in front of the standing hero: the upward
// sweep meets its underside 0.48 above its start, a short climb.
constexpr Vec3 kLowEdge{0, 3.2f, 0.7f};

} // namespace

TEST_F(ClimbTest, OnlySolidObjectsOnTheClimbLayersAreFound) {
    struct Case {
        const char* what;
        int ledgeLayer;
        int climbLayers;
        bool trigger;
        bool climbs;
    };
    const Case cases[] = {
        {"layer 9 with the default mask", 9, 1 << 9, false, true},
        {"layer 0 with the default mask", 0, 1 << 9, false, false},
        {"layer 3 with a mask of layer 3", 3, 1 << 3, false, true},
        {"layer 9 with a mask of layer 3", 9, 1 << 3, false, false},
        {"a trigger volume on layer 9", 9, 1 << 9, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        freshClimb();
        host::GameObject& l = ledge("climbObject", kLowEdge, 0, k.ledgeLayer);
        l.getComponent<host::BoxCollider>()->isTrigger = k.trigger;
        world().physics().syncTransforms();
        HeroCtrl& c = climber([&](HeroCtrl& h) { h.climbLayers = k.climbLayers; });
        enterClimbMode(c);
        climbWith(1);
        EXPECT_EQ(c.climbState == ClimbState::Climb, k.climbs);
        EXPECT_EQ(body().isKinematic, k.climbs);
        EXPECT_EQ(HeroCtrlAccess::curT(c).get() == &l.transform(), k.climbs);
    }
}

TEST_F(ClimbTest, TheSweptObjectsNameSelectsTheHold) {
    struct Case {
        const char* name;
        ClimbState state;
        bool top;
        bool overhang;
    };
    const Case cases[] = {
        {"climbObject", ClimbState::Climb, false, false},
        {"climbObjectOh", ClimbState::Climb, false, true},
        {"climbObjectTop", ClimbState::Climb, true, false},
        {"climbObjectTopOh", ClimbState::Climb, true, true},
        {"climbArea", ClimbState::Area, false, false},
        // A wall is found only by the chest ray.
        {"climbWall", ClimbState::None, false, false},
        {"crate", ClimbState::None, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        freshClimb();
        ledge(k.name, kLowEdge);
        HeroCtrl& c = climber();
        enterClimbMode(c);
        climbWith(1);
        EXPECT_EQ(c.climbState, k.state);
        EXPECT_EQ(HeroCtrlAccess::isTop(c), k.top);
        EXPECT_EQ(HeroCtrlAccess::isOverhang(c), k.overhang);
        EXPECT_EQ(body().isKinematic, k.state != ClimbState::None);
        // Whatever the name, the sweep records an upward, short climb.
        EXPECT_TRUE(HeroCtrlAccess::isClimb(c));
        EXPECT_TRUE(HeroCtrlAccess::climbUp(c));
        EXPECT_FALSE(HeroCtrlAccess::climbLong(c));
    }
}

TEST_F(ClimbTest, TheChestRayStartsAWallClimbOnlyOnAWall) {
    {
        SCOPED_TRACE("a climbable wall");
        host::GameObject& w = wall("climbWall", {0, 5, 1}, 5);
        w.transform().setRotation(host::Quat::euler(-5, 20, 0));
        HeroCtrl& c = climber();
        enterClimbMode(c);
        climbWith(1);
        EXPECT_EQ(c.climbState, ClimbState::Wall); // grounded
        EXPECT_TRUE(HeroCtrlAccess::isTop(c));
        EXPECT_TRUE(body().isKinematic);
        EXPECT_EQ(HeroCtrlAccess::curT(c).get(), &w.transform());
        // The wall's pitch and yaw, no roll.
        EXPECT_LT(host::angle(hero().transform().rotation(), host::Quat::euler(-5, 20, 0)), 0.01f);
        EXPECT_TRUE(HeroCtrlAccess::isClimb(c));
        EXPECT_FALSE(HeroCtrlAccess::climbUp(c));
    }
    {
        SCOPED_TRACE("something else at the chest");
        freshClimb();
        wall("crate", {0, 5, 1}, 5);
        ledge("climbObject", kLowEdge); // the sweep it shadows would find this
        HeroCtrl& c = climber();
        enterClimbMode(c);
        climbWith(1);
        EXPECT_EQ(c.climbState, ClimbState::None);
        EXPECT_FALSE(body().isKinematic);
        EXPECT_FALSE(HeroCtrlAccess::curT(c));
        EXPECT_TRUE(HeroCtrlAccess::isClimb(c));
        EXPECT_FALSE(HeroCtrlAccess::climbLong(c));
    }
}

TEST_F(ClimbTest, ALedgeTurnedSixtyDegreesOrMoreIsIgnored) {
    struct Case {
        float yaw;
        bool climbs;
    };
    for (const Case& k :
         {Case{0, true}, Case{59, true}, Case{-59, true}, Case{61, false}, Case{180, false}}) {
        SCOPED_TRACE(k.yaw);
        freshClimb();
        host::GameObject& l = ledge("climbObject", kLowEdge, k.yaw);
        HeroCtrl& c = climber();
        enterClimbMode(c);
        climbWith(1);
        EXPECT_EQ(c.climbState == ClimbState::Climb, k.climbs);
        // A taken ledge turns the hero to its heading.
        if (k.climbs)
            EXPECT_LT(host::angle(hero().transform().rotation(), l.transform().rotation()), 0.01f);
        else
            EXPECT_LT(host::angle(hero().transform().rotation(), host::Quat::identity()), 0.01f);
    }
}

TEST_F(ClimbTest, TheMoveOntoTheHoldWaitsForThePreparationThenArrives) {
    struct Case {
        const char* name;
        float edgeY;
        const char* startFlag;
        ClimbState arrival;
    };
    const Case cases[] = {
        {"climbObject", 3.2f, "ClimbShort", ClimbState::Edge},
        {"climbObject", 4.6f, "Climb", ClimbState::Edge}, // underside 1.88 above the sweep's start
        {"climbArea", 3.2f, "ClimbShort", ClimbState::Wall},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name) + " " + k.startFlag);
        freshClimb();
        host::GameObject& l = ledge(k.name, {0, k.edgeY, 0.7f});
        HeroCtrl& c = climber();
        enterClimbMode(c);
        climbWith(1);
        // The step that raises the start flag still moves; the animator
        // takes the flag up after it.
        step();
        EXPECT_TRUE(flag(k.startFlag));
        EXPECT_FALSE(HeroCtrlAccess::isClimb(c));
        EXPECT_EQ(stateName(), "Climb.Pre");
        const Vec3 atPre = position();
        // The preparation move plays first; the hero stays put meanwhile.
        EXPECT_TRUE(stepUntil([&] { return stateName() != "Climb.Pre"; }, 1));
        EXPECT_LT(distance(position(), atPre), 1e-4f);

        const Vec3 target = HeroCtrlAccess::nextPoint(c) - Vec3::up() * c.heightOffsetToEdge -
                            Vec3::forward() * c.climbOffsetToWall;
        ASSERT_TRUE(stepUntil(
            [&] { return c.climbState != ClimbState::Climb && c.climbState != ClimbState::Area; }, 3));
        EXPECT_EQ(c.climbState, k.arrival);
        EXPECT_LE(distance(position(), target), 0.1f);
        EXPECT_FALSE(flag(k.startFlag));
        EXPECT_TRUE(body().isKinematic);
        EXPECT_EQ(HeroCtrlAccess::curT(c).get(), &l.transform());
    }
}

TEST_F(ClimbTest, PullingBackOnTheGroundLetsGo) {
    for (const char* name : {"climbObject", "climbWall"}) {
        SCOPED_TRACE(name);
        freshClimb();
        if (std::string(name) == "climbWall")
            wall(name, {0, 5, 1}, 5);
        else
            ledge(name, kLowEdge);
        HeroCtrl& c = climber();
        enterClimbMode(c);
        climbWith(1);
        ASSERT_NE(c.climbState, ClimbState::None);
        axis("Vertical", -1);
        step();
        EXPECT_EQ(c.climbState, ClimbState::None);
        // The next step leaves climbing.
        step();
        EXPECT_EQ(c.baseState, BaseState::Base);
        EXPECT_EQ(animator().controller, baseC);
        EXPECT_FALSE(body().isKinematic);
        EXPECT_FALSE(HeroCtrlAccess::curT(c));
        EXPECT_TRUE(HeroCtrlAccess::reset(c));
    }
}

TEST_F(ClimbTest, FromAnEdgeTheProbeReachesTheNextLedgeUp) {
    host::GameObject& low = ledge("climbObject", kLowEdge);
    host::GameObject& high = ledge("climbObject", {0, 5.2f, 0.7f});
    HeroCtrl& c = hangFrom(low);
    const Vec3 lowAnchor = HeroCtrlAccess::nextPoint(c);
    climbWith(1);
    EXPECT_EQ(c.climbState, ClimbState::Climb);
    EXPECT_EQ(HeroCtrlAccess::curT(c).get(), &high.transform());
    EXPECT_GT(HeroCtrlAccess::nextPoint(c).y, lowAnchor.y + 1.5f);
    // The sweep starts at the held edge and meets the next underside 1.4 up: a long climb.
    EXPECT_TRUE(HeroCtrlAccess::climbLong(c));
    axis("Vertical", 0);
    EXPECT_TRUE(stepUntil([&] { return settledOn(high, c); }, 4));
}

TEST_F(ClimbTest, PullingBackAtATopEdgeClimbsDownToHangFromIt) {
    climbable("Block", {0, 3, 1}, 0, 4, 0, {1, 3, 2}, {0, -1.5f, 1});
    host::GameObject& board = ledge("climbObject", {0, 3, 0.7f});
    // On the block, facing into it with the edge behind, a little turned.
    HeroCtrl& c = climber({}, {0, 3, 1.5f});
    hero().transform().setRotation(host::Quat::euler(0, 20, 0));
    step();
    ASSERT_TRUE(c.Grounded());
    HeroCtrlAccess::isTop(c) = true; // the downward probe does not test it
    climbWith(-1);
    ASSERT_EQ(c.baseState, BaseState::Climb);
    EXPECT_EQ(c.climbState, ClimbState::Climb);
    EXPECT_EQ(HeroCtrlAccess::curT(c).get(), &board.transform());
    EXPECT_LT(host::angle(hero().transform().rotation(), board.transform().rotation()), 0.01f);
    EXPECT_FALSE(HeroCtrlAccess::isTop(c));
    EXPECT_FALSE(HeroCtrlAccess::climbUp(c));
    // From 2.12 + 0.4 above the feet down to the board's top: 1.72.
    EXPECT_TRUE(HeroCtrlAccess::climbLong(c));
    // Still pulling back on the ground would let go at once.
    axis("Vertical", 0);
    step();
    EXPECT_TRUE(flag("ClimbDown"));
    EXPECT_TRUE(stepUntil([&] { return settledOn(board, c); }, 4));
    EXPECT_LT(localOn(board).z, 0);
}

// The distance keeper's slow move divides by smoothDistanceSpeed, which only
// code can set to 0: the hold then keeps no distance, and the hero stays a number.
TEST_F(ClimbTest, AZeroDistanceSpeedKeepsNoDistance) {
    host::GameObject& l = ledge("climbObject", kLowEdge);
    HeroCtrl& c = hangFrom(l);
    c.smoothDistanceSpeed = 0;
    const Vec3 off = position() + Vec3{0, 0, -0.05f};
    hero().transform().setPosition(off);
    step(25);
    EXPECT_EQ(position(), off);
    EXPECT_EQ(c.climbState, ClimbState::Edge);
    EXPECT_TRUE(logTexts().empty());
}
