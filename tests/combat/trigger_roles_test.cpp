/*
 * Moves tagged and untagged boxes into trigger volumes and checks who sets off which reaction. One
 * test covers an enemy's aim marker, which reacts to the follow target; the other covers a ground
 * crack, which needs the player, and a destination volume, which accepts any visitor. Positions
 * are set directly, so each move is followed by a few steps before the result is read.
 */
#include "combat/exploder_me.h"
#include "host/navigation.h"
#include "support/world_fixture.h"

using testing_support::WorldTest;

namespace {
// A kinematic box that code moves in and out of trigger volumes.
std::string mover(const std::string& name, const std::string& tag, float x) {
    // The tag decides which volumes react to the box. The agent is there so that a destination
    // volume has something to send on; the rigidbody is kinematic, so the box stays where the test
    // puts it.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}, {"type": "NavMeshAgent"}]})";
}
} // namespace

TEST_F(WorldTest, TheAimMarkerFollowsTheOverlapWithTheFollowTarget) {
    load(R"({"name": "t", "objects": [
        {"name": "Enemy", "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
                                        {"type": "ExploderMe", "MyAim": "Enemy/Aim"}],
         "children": [{"name": "Aim", "active": false}]},
        )" +
         mover("FollowTarget", "Untagged", 10) + "]}");
    host::GameObject& target = object("FollowTarget");
    host::GameObject& aim = object("Enemy/Aim");
    // The second round shows that the marker can come back after it has been hidden once.
    for (int round = 0; round < 2; ++round) {
        target.transform().setPosition({0, 0, 0});
        step(3);
        EXPECT_TRUE(aim.activeSelf()) << round;
        target.transform().setPosition({10, 0, 0});
        step(3);
        EXPECT_FALSE(aim.activeSelf()) << round;
    }
}

TEST_F(WorldTest, CracksFollowThePlayerAndDestinationVolumesSendAnyoneOn) {
    // The ground reaches 30 units each way from the origin, so the volume at x = 20 and the far
    // point at (-20, 0, 20) both lie on it.
    load(R"({"name": "t", "objects": [
        {"name": "Ground", "components": [{"type": "NavMeshSurface", "center": [0, -0.5, 0], "size": [60, 1, 60]}]},
        {"name": "Crack", "position": [-9, 0, -9]},
        {"name": "Spot", "position": [0, 0, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
                                                              {"type": "MakeCrack", "CrackEffect": "Crack"}]},
        {"name": "Volume", "position": [20, 0, 0], "components": [
            {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
            {"type": "SpawnerMachanism", "destination": true, "destinations": ["Far"]}]},
        {"name": "Far", "position": [-20, 0, 20]},
        )" +
         mover("Walker", "Player", 10) + "," + mover("Visitor", "Untagged", -10) + "]}");
    // The untagged visitor enters first, while the crack is still at its starting place, so any
    // reaction to it would show.
    object("Visitor").transform().setPosition({0, 0, 0});
    step(3);
    EXPECT_EQ(object("Crack").transform().position(), host::Vec3(-9, 0, -9))
        << "only the player cracks the ground";
    object("Walker").transform().setPosition({0, 0, 0});
    step(3);
    EXPECT_EQ(object("Crack").transform().position(), host::Vec3(0, 0, 0));
    // The same visitor that the crack ignored must be sent on here. What is checked is the agent's
    // new destination, not its arrival.
    object("Visitor").transform().setPosition({20, 0, 0});
    step(3);
    EXPECT_NEAR(
        host::distance(object("Visitor").getComponent<host::NavMeshAgent>()->destination(), {-20, 0, 20}), 0,
        0.5f);
}
