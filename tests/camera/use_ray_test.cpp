// The first-person controller's use ray: commanding a friendly NPC that may
// follow, and sending the followers to a used point on the ground.
#include "kits/shooter_npc/npc_registry.h"
#include "kits/shooter_npc/shooter_npc.h"
#include "rig_fixture.h"

#include <gtest/gtest.h>

#include <string>

using host::Key;

// An NPC that only records what the use ray asks of it.
class UseTargetNpc : public ShooterNpc {
public:
    // Counters and not flags, so that a test can tell one command from several while the key is
    // held.
    int commands = 0;
    int moves = 0;
    host::Vec3 movedTo;

    // The body only returns, so whoever runs this routine gets one that finishes without acting on
    // the NPC.
    host::Routine SpawnNPC() override { co_return; }
    host::Routine RotateTowards(host::Vec3, float, float, bool) override { co_return; }
    // The point is stored but the NPC stays where it is, so a test can compare the point with the
    // expected one.
    void GoToPosition(host::Vec3 position, bool) override {
        ++moves;
        movedTo = position;
    }
    // followPlayer is left alone here, so this class can't be used to test the toggle itself.
    void CommandNPC() override { ++commands; }
    float playerCapsuleHeight() const override { return 2; }

    // These fields come from ShooterNpc; naming them here lets the scene text in this file set
    // them.
    static void reflect(host::TypeBuilder<UseTargetNpc>& t) {
        t.field("factionNum", &UseTargetNpc::factionNum)
            .field("followOnUse", &UseTargetNpc::followOnUse)
            .field("followPlayer", &UseTargetNpc::followPlayer);
    }
};
TRIFORM_COMPONENT(UseTargetNpc)

namespace {

// The defaults describe an NPC that meets every condition. Each refused case breaks a single
// condition and sets commanded to false, so a failure points at that condition.
struct UseCase {
    const char* name;
    int faction = 1;
    bool followOnUse = true;
    bool enabled = true;
    int layer = 13;
    // The box is 0.4 deep, so its near face is at z = 1.3 for the default and at 2.8 for the case
    // out of reach.
    float distance = 1.5f;
    // The collider sits on a child part of the NPC.
    bool onPart = false;
    // The expected outcome, used both for the reticle and for the number of commands.
    bool commanded = true;
};

// An NPC's collider across the view at head height.
std::string npcAhead(const UseCase& c) {
    // The box is 0.6 high around y = 1.6, so it covers 1.3 to 1.9 and a level view from head
    // height meets it.
    const std::string collider = R"({"type": "BoxCollider", "size": [1, 0.6, 0.4]})";
    const std::string layer = std::to_string(c.layer);
    // With onPart the box goes to a child that has no NPC component, so the NPC must be found from
    // the part that was hit. The child gets the same layer because it holds the collider the ray
    // meets.
    return R"(, {"name": "Npc", "layer": )" + layer + R"(, "position": [0, 1.6, )" +
           std::to_string(c.distance) + R"(], "components": [{"type": "UseTargetNpc", "factionNum": )" +
           std::to_string(c.faction) + R"(, "followOnUse": )" + (c.followOnUse ? "true" : "false") + "}" +
           (c.onPart ? R"(], "children": [{"name": "Chest", "layer": )" + layer + R"(, "components": [)" +
                           collider + "]}]}"
                     : ", " + collider + "]}");
}

class UseRayTest : public RigTest, public ::testing::WithParamInterface<UseCase> {
protected:
    UseTargetNpc& npc() { return *object("Npc").getComponent<UseTargetNpc>(); }
};

TEST_P(UseRayTest, CommandsOnlyAFriendlyLiveNpcThatMayFollowWithinReach) {
    const UseCase& c = GetParam();
    build(npcAhead(c));
    // The "Dead" case switches off the component only; the object and its collider stay in the
    // ray's path.
    npc().setEnabled(c.enabled);
    seconds(0.5f);
    // The reticle is checked before the key is pressed: it depends on looking alone and must not
    // issue a command.
    EXPECT_EQ(walker().useReticle, c.commanded);
    EXPECT_EQ(npc().commands, 0);
    // One press commands once, however long the key is down.
    press(Key::E, 20);
    step(5);
    EXPECT_EQ(npc().commands, c.commanded ? 1 : 0);
}

// Values follow the field order of UseCase: faction, followOnUse, enabled, layer, distance,
// onPart, commanded. The case name becomes part of the test name, so it must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Conditions, UseRayTest,
    ::testing::Values(UseCase{"Friendly"}, UseCase{"ThroughAHitLocationPart", 1, true, true, 13, 1.5f, true},
                      UseCase{"Hostile", 2, true, true, 13, 1.5f, false, false},
                      UseCase{"NotFollowingOnUse", 1, false, true, 13, 1.5f, false, false},
                      UseCase{"Dead", 1, true, false, 13, 1.5f, false, false},
                      UseCase{"OnAnotherLayer", 1, true, true, 10, 1.5f, false, false},
                      UseCase{"OutOfReach", 1, true, true, 13, 3, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

class CommandTest : public RigTest {};

TEST_F(CommandTest, UsingAFriendlyNpcTogglesItsFollowingWithHalfASecondBetweenToggles) {
    // The scene uses the "AI" component here, since the recording NPC only counts commands and
    // never changes followPlayer.
    build(R"(, {"name": "NPC Manager", "components": [{"type": "NpcRegistry"}]},
              {"name": "Friend", "layer": 13, "position": [0, 0, 1.5], "components": [
                {"type": "AI", "playerObj": "Rig/Player", "FPSWalker": "Rig/Player", "followOnUse": true},
                {"type": "BoxCollider", "center": [0, 1.6, 0], "size": [1, 0.6, 0.4]}]})");
    auto& npc = *object("Friend").getComponent<ShooterNpc>();
    seconds(1);
    ASSERT_TRUE(walker().useReticle);
    press(Key::E);
    EXPECT_TRUE(npc.followPlayer);
    seconds(0.3f);
    press(Key::E); // too soon after the last toggle
    EXPECT_TRUE(npc.followPlayer);
    // By now about 0.9 s have passed since the accepted toggle and 0.6 s since the refused one, so
    // the press is due whichever of them the wait is counted from.
    seconds(0.6f);
    press(Key::E);
    EXPECT_FALSE(npc.followPlayer);
}

class GroundUseTest : public RigTest {};

TEST_F(GroundUseTest, UsingTheGroundSendsTheFollowersToThePoint) {
    build(R"(, {"name": "NPC Manager", "components": [{"type": "NpcRegistry"}]},
              {"name": "Follower", "layer": 13, "position": [20, 0, 0],
               "components": [{"type": "UseTargetNpc", "followPlayer": true}]},
              {"name": "Idle", "layer": 13, "position": [-20, 0, 0], "components": [{"type": "UseTargetNpc"}]})");
    auto& registry = *object("NPC Manager").getComponent<NpcRegistry>();
    auto& follower = *object("Follower").getComponent<UseTargetNpc>();
    auto& idle = *object("Idle").getComponent<UseTargetNpc>();
    // Both NPCs are registered, so followPlayer is what tells the one that is sent from the one
    // that stays.
    registry.add(follower);
    registry.add(idle);
    look().rotationY = -60; // looking down at the floor ahead
    seconds(0.5f);
    EXPECT_FALSE(walker().useReticle);
    press(Key::E);
    EXPECT_EQ(follower.moves, 1);
    EXPECT_FALSE(follower.followPlayer);
    EXPECT_EQ(idle.moves, 0);
    // The point the view meets on the floor, 1.6 / tan 60° ahead.
    EXPECT_NEAR(follower.movedTo.z, 1.6f / std::tan(60 * host::kDeg2Rad), 0.05f);
    EXPECT_NEAR(follower.movedTo.y, 0, 1e-3f);
    // Using the ground goes through GoToPosition and must not also toggle the follower by
    // CommandNPC.
    EXPECT_EQ(follower.commands, 0);
}

TEST_F(GroundUseTest, WithoutARegistryUsingTheGroundDoesNothing) {
    build();
    look().rotationY = -60;
    seconds(0.5f);
    press(Key::E);
    step();
    // The whole log is searched, so an error logged while the scene loads would fail the test too.
    for (const auto& e : log().entries())
        EXPECT_NE(e.level, host::LogLevel::Error) << e.text;
}

} // namespace
