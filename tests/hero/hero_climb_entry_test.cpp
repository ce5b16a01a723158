// Starting to climb from Base and going back to it: the probe's reach on the
// ground and in the air, the controller swap and its missing asset, and the
// jump off a hold.
#include "climb_fixture.h"

using host::Key;
using host::Vec3;

namespace {

constexpr Vec3 kEdge{0, 3.2f, 0.7f};

} // namespace

TEST_F(ClimbTest, EInBaseSwapsToTheClimbAssetWhenSomethingIsFound) {
    host::GameObject& l = ledge("climbObject", kEdge);
    HeroCtrl& c = climber();
    ASSERT_EQ(c.baseState, BaseState::Base);
    climbWith(1);
    EXPECT_EQ(c.baseState, BaseState::Climb);
    EXPECT_EQ(animator().controller, climbAsset);
    EXPECT_EQ(c.climbState, ClimbState::Climb);
    EXPECT_EQ(HeroCtrlAccess::curT(c).get(), &l.transform());
    EXPECT_TRUE(body().isKinematic);
    // Root motion no longer moves the hero; only the climb does.
    axis("Vertical", 0);
    EXPECT_TRUE(stepUntil([&] { return settledOn(l, c); }, 4));
}

TEST_F(ClimbTest, InTheAirTheSweepReachesOnlyTheHands) {
    struct Case {
        const char* what;
        float height; // of the hero's feet
        float gap;    // from the sweep's start to the ledge's underside
        bool climbs;
    };
    const Case cases[] = {
        {"grounded, near", 0, 0.7f, true},
        {"grounded, at the designer's reach", 0, 2.8f, true},
        {"grounded, beyond it", 0, 3.2f, false},
        {"airborne, at the hands", 10, 0.3f, true},
        {"airborne, beyond the hands", 10, 0.7f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        freshClimb();
        HeroCtrl& c = climber({}, {0, k.height, 0.5f});
        // The sweep starts with the capsule's top at 2.12 + 0.4 above the feet.
        const float underside = position().y + c.heightOffsetToEdge + c.climbCheckRadius + k.gap;
        ledge("climbObject", {0, underside + 0.2f, 0.7f});
        climbWith(1);
        EXPECT_FLOAT_EQ(c.climbCheckDistance, k.height > 0 ? 0.4f : 3.0f);
        EXPECT_EQ(c.baseState == BaseState::Climb, k.climbs);
    }
}

TEST_F(ClimbTest, WithoutAClimbAssetTheProbeHoldsButTheModeStays) {
    host::GameObject& first = ledge("climbObject", kEdge);
    host::GameObject& other = ledge("climbObject", {10, 3.2f, 0.7f});
    HeroCtrl& c = climber([](HeroCtrl& h) { h.animCtrl.climb = nullptr; });
    climbWith(1);
    EXPECT_EQ(c.baseState, BaseState::Base);
    EXPECT_EQ(animator().controller, baseC);
    // The probe's own effects stand.
    EXPECT_EQ(c.climbState, ClimbState::Climb);
    EXPECT_EQ(HeroCtrlAccess::curT(c).get(), &first.transform());
    const Vec3 anchor = HeroCtrlAccess::nextPoint(c);

    // Finding the same ledge again, elsewhere along it, keeps its anchor.
    hero().transform().setPosition({1.2f, 0, 0.5f});
    climbWith(1);
    EXPECT_EQ(HeroCtrlAccess::curT(c).get(), &first.transform());
    EXPECT_EQ(HeroCtrlAccess::nextPoint(c), anchor);
    // Another ledge moves it there.
    hero().transform().setPosition({10, 0, 0.5f});
    climbWith(1);
    EXPECT_EQ(HeroCtrlAccess::curT(c).get(), &other.transform());
    EXPECT_NEAR(HeroCtrlAccess::nextPoint(c).x, 10, 0.5f);
    EXPECT_EQ(c.baseState, BaseState::Base);
}

TEST_F(ClimbTest, LeavingClimbWithoutAClimbAssetDoesNotHappen) {
    host::GameObject& l = ledge("climbObject", kEdge);
    HeroCtrl& c = hangFrom(l);
    c.animCtrl.climb = nullptr;
    press(Key::Space);
    ASSERT_EQ(c.climbState, ClimbState::None);
    run(0.5f);
    EXPECT_EQ(c.baseState, BaseState::Climb);
    EXPECT_EQ(animator().controller, climbAsset);
    EXPECT_TRUE(body().isKinematic);
    EXPECT_EQ(HeroCtrlAccess::curT(c).get(), &l.transform());
}

TEST_F(ClimbTest, AJumpOffRaisesJumpInTheFirstAirborneBaseStep) {
    host::GameObject& l = ledge("climbObject", kEdge);
    HeroCtrl& c = hangFrom(l);
    axis("Vertical", 1);
    press(Key::Space);
    ASSERT_TRUE(HeroCtrlAccess::jumpOffNext(c));
    step(); // leaves climbing
    ASSERT_EQ(c.baseState, BaseState::Base);
    EXPECT_TRUE(HeroCtrlAccess::jumpOffNext(c));
    step();
    EXPECT_FALSE(c.Grounded());
    EXPECT_FALSE(HeroCtrlAccess::jumpOffNext(c));
    EXPECT_TRUE(flag("Jump"));
}
