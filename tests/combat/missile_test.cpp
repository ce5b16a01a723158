/*
 * Fires a homing missile copied from a robot's inactive template and follows it until it goes. The
 * first test runs with the aim cube shown and then hidden, which decides whether the missile heads
 * for the enemy or the dummy. The second makes a copy without launching it and checks its
 * lifetime.
 */
#include "combat/fire_fixture.h"
#include "combat/follow_missile.h"
#include "combat/register_me.h"

namespace {
// The robot at the origin facing +Z with its missile template; an enemy behind
// an unrelated wall ahead, its aim marker shown or not; "dummy" off to the side.
std::string missileLevel(bool aimShown) {
    // The moving part is the Rocket child, and its "parent" field names the Missile root above it.
    // The aim cube exists in both scenes, so the choice of target rests on whether it is active,
    // not on whether it is there.
    return R"(,
        {"name": "Robot", "components": [{"type": "RegisterMe", "Me": "Robot", "FireManager": "Fire Manager",
            "MyMissile": "Robot/Missile", "MyFocus": true}],
         "children": [{"name": "Missile", "active": false, "position": [0, 1, 0], "children": [
            {"name": "Rocket", "components": [
                {"type": "SphereCollider", "radius": 0.3, "isTrigger": true},
                {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                {"type": "Animator", "controller": "flags"},
                {"type": "FollowMissile", "Speed": 0.3, "parent": "Robot/Missile"}]}]}]},
        {"name": "Wall", "position": [0, 1, 6], "components": [{"type": "BoxCollider", "size": [4, 4, 0.5]}]},
        {"name": "Target", "tag": "Enemy", "position": [0, 1, 14], "components": [
            {"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "ExploderMe", "MyReward": 3}],
         "children": [{"name": "Aim Cube", "active": )" +
           std::string(aimShown ? "true" : "false") + R"(}]},
        {"name": "dummy", "position": [12, 1, 4], "components": [{"type": "BoxCollider"}]})";
}
} // namespace

TEST_F(FireTest, AMissileFliesPastOtherCollidersAndHomesOnTheAimCubeElseTheDummy) {
    for (bool aimShown : {true, false}) {
        SCOPED_TRACE(aimShown ? "aim cube shown" : "no aim cube");
        SetUp();
        build(2, missileLevel(aimShown));
        fire().FollowFire();
        host::GameObject* missile = object("Robot").getComponent<RegisterMe>()->Missile.get();
        ASSERT_NE(missile, nullptr);
        EXPECT_EQ(missile->transform().parent(), nullptr) << "a copy is a new root";
        EXPECT_EQ(missile->transform().position(), host::Vec3(0, 1, 0));
        // The missile may be destroyed while the loop below steps, after which the raw pointer
        // would dangle. The Ref turns false instead, so the loop tests that.
        host::Ref<host::GameObject> root = missile;
        auto& rocket = *missile->transform().find("Rocket")->gameObject().getComponent<FollowMissile>();
        step();
        rocket.StartFire();
        EXPECT_FALSE(rocket.getComponent<host::Animator>()->enabled()) << "the launch animation ends";
        EXPECT_EQ(rocket.Target.get(), world().find(aimShown ? "Aim Cube" : "dummy"));
        // The cap is 2.4 s, less than the three seconds an unlaunched missile lives, so plain
        // expiry at that age cannot pass for a hit.
        for (int i = 0; i < 120 && root && !root->destroying(); ++i)
            step();
        ASSERT_TRUE(!root || root->destroying()) << "the missile went on a hit";
        // Killing the target pays its reward of 3. The dummy has no ExploderMe, so hitting it
        // scores nothing.
        EXPECT_EQ(score(), aimShown ? 3 : 0);
        EXPECT_EQ(gone("Target"), aimShown);
        EXPECT_FALSE(gone("Wall"));
        EXPECT_FALSE(gone("Robot/Missile")) << "the template stays";
    }
}

TEST_F(FireTest, AMissileThatIsNeverLaunchedLivesThreeSeconds) {
    build(2, missileLevel(false));
    // Makes the copy but never calls StartFire() on its rocket. The checks fall at 2.9 s and 3.1
    // s.
    object("Robot").getComponent<RegisterMe>()->initiateFire();
    host::Ref<host::GameObject> missile = object("Robot").getComponent<RegisterMe>()->Missile;
    step(145); // 2.9 s
    EXPECT_TRUE(missile);
    step(10);
    EXPECT_FALSE(missile);
}
