// Bodies at rest fall asleep as Bullet's do and wake for whatever disturbs
// them: code moving, pushing or re-aiming them, something touching them, or
// their support moving or going away.
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "physics_fixture.h"

#include <functional>

namespace physics_test {
namespace {

using host::Vec3;

// Looks through Bullet's objects for the one that belongs to the component. The user index must be
// tested before the cast, as it tells whether the user pointer is a PhysicsBody. A body that only
// wants to sleep still counts as awake.
bool asleep(host::Rigidbody& rb) {
    const btCollisionObjectArray& all =
        engine::PhysicsWorld::of(rb.world()).dynamics().getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i)
        if (all[i]->getUserIndex() == engine::kBodyObject &&
            static_cast<const engine::PhysicsBody*>(all[i]->getUserPointer())->component == &rb)
            return !all[i]->isActive();
    // The function returns a value, so a fatal ASSERT cannot be used here.
    ADD_FAILURE() << "no body";
    return false;
}

// Steps until the body sleeps; Bullet needs two seconds at rest.
void settleBody(engine::Engine& e, host::Rigidbody& rb) {
    // The limit of 300 steps is 6 s, three times what Bullet needs, so a body that stays awake
    // fails the test instead of hanging it.
    for (int i = 0; i < 300 && !asleep(rb); ++i)
        e.step(1);
    // A failure here leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(asleep(rb));
}

class SleepTest : public PhysicsTest {
protected:
    void settle(host::Rigidbody& rb) { settleBody(engine, rb); }
};

// One world per case of a table.
struct Scene : PhysicsTest {
    // The base class leaves this pure virtual, so it needs a body before a Scene can be made as a
    // plain local object. GoogleTest then calls neither SetUp nor TearDown on it.
    void TestBody() override {}
    using PhysicsTest::ball;
    using PhysicsTest::box;
    using PhysicsTest::engine;
    using PhysicsTest::object;
    using PhysicsTest::physics;
    using PhysicsTest::world;
};

TEST_F(SleepTest, RestingBodySleepsWhereItLies) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    host::Rigidbody& rb = ball("ball", {0, 0.5f, 0});
    settle(rb);
    const Vec3 at = rb.transform().position();
    EXPECT_EQ(rb.velocity(), Vec3{});
    // A sleeping body is not integrated, so its position can be compared exactly after another
    // second.
    engine.step(50);
    EXPECT_TRUE(asleep(rb));
    EXPECT_EQ(rb.transform().position(), at);
}

TEST_F(SleepTest, SleepingBodyWakesWhenDisturbed) {
    struct Case {
        const char* what;
        std::function<void(Scene&, host::Rigidbody&)> disturb;
        std::function<bool(Vec3)> moved; // checked on the ball's position 25 steps later
    };
    // The disturbances that push sideways all push towards positive x.
    auto rolledOn = [](Vec3 p) { return p.x > 0.1f; };
    // Free fall over 25 steps is 9.81 * 0.0004 * 325, about 1.275, which takes the ball from 0.5
    // to about -0.775.
    auto fell = [](Vec3 p) { return p.y < -0.5f; };
    const Case cases[] = {
        {"transform moved by code",
         [](Scene&, host::Rigidbody& rb) {
             // Falling from 3 for 25 steps ends near 1.7. The upper bound catches a ball left
             // hanging asleep, the lower one a ball that went through the floor.
             rb.transform().setPosition({0, 3, 0});
         },
         [](Vec3 p) { return p.y < 2.9f && p.y > 0.4f; }},
        {"body placed by code",
         [](Scene&, host::Rigidbody& rb) {
             rb.setPosition({0, 3, 0});
         },
         [](Vec3 p) { return p.y < 2.9f && p.y > 0.4f; }},
        {"moved towards a pose",
         [](Scene&, host::Rigidbody& rb) {
             rb.movePosition({0, 3, 0});
         },
         [](Vec3 p) { return p.y < 2.9f && p.y > 0.4f; }},
        {"velocity set",
         [](Scene&, host::Rigidbody& rb) {
             rb.setVelocity({2, 0, 0});
         },
         rolledOn},
        {"force",
         [](Scene&, host::Rigidbody& rb) {
             // A force acts for one 0.02 s step, so 200 amounts to an impulse of 4.
             rb.addForce({200, 0, 0});
         },
         rolledOn},
        {"impulse",
         [](Scene&, host::Rigidbody& rb) {
             rb.addForce({2, 0, 0}, host::ForceMode::Impulse);
         },
         rolledOn},
        {"torque",
         [](Scene&, host::Rigidbody& rb) {
             // Turning about negative z makes the ball's underside slip backwards, and friction
             // with the floor drives it towards positive x.
             rb.addTorque({0, 0, -5}, host::ForceMode::VelocityChange);
         },
         rolledOn},
        {"touched by a moving body",
         [](Scene& t, host::Rigidbody&) {
             // The gap between the two surfaces is 2, which takes about 17 steps at 6 units per
             // second and leaves the rest of the 25 for the push.
             t.ball("thrown", {-3, 0.5f, 0}).setVelocity({6, 0, 0});
         },
         rolledOn},
        {"pushed by a kinematic body",
         [](Scene& t, host::Rigidbody&) {
             host::GameObject& pusher = t.object("pusher", {-1.2f, 0.5f, 0});
             pusher.addComponent<host::BoxCollider>();
             host::Rigidbody& kin = *pusher.addComponent<host::Rigidbody>();
             kin.isKinematic = true;
             t.engine.step(1);
             // Ten moves of 0.05 take the pusher from x -1.2 to -0.7, at 2.5 units per second.
             for (int i = 1; i <= 10; ++i) {
                 kin.movePosition({-1.2f + 0.05f * i, 0.5f, 0});
                 t.engine.step(1);
             }
         },
         rolledOn},
        {"floor destroyed", [](Scene& t, host::Rigidbody&) { t.world().destroy(*t.world().find("floor")); },
         fell},
        {"floor disabled",
         [](Scene& t, host::Rigidbody&) {
             t.world().find("floor")->getComponent<host::BoxCollider>()->setEnabled(false);
         },
         fell},
        {"floor moved away",
         [](Scene& t, host::Rigidbody&) {
             t.world().find("floor")->transform().setPosition({0, -10, 0});
         },
         fell},
        {"floor shrunk",
         [](Scene& t, host::Rigidbody&) {
             // The floor now reaches only from z 4.95 to 5.05, well away from the ball at z 0.
             t.world().find("floor")->getComponent<host::BoxCollider>()->size = {20, 1, 0.1f};
             t.world().find("floor")->transform().setPosition({0, -0.5f, 5});
         },
         fell},
        {"layers stop meeting", [](Scene& t, host::Rigidbody&) { t.physics().ignoreLayerCollision(0, 3); },
         fell},
        {"gravity turned",
         [](Scene& t, host::Rigidbody&) {
             // Nothing presses the ball onto the floor any more, so it slides off sideways.
             t.physics().setGravity({9.81f, 0, 0});
         },
         rolledOn},
        {"collider placed into it",
         [](Scene& t, host::Rigidbody&) {
             // The crate's near face is at x 0.3 while the ball reaches to 0.5, so they overlap
             // and the ball has to be pushed out.
             t.box("crate", {0.6f, 0.3f, 0}, Vec3::one() * 0.6f);
         },
         [](Vec3 p) {
             // The push may go up as well as sideways, so the distance is measured in all
             // directions.
             return (p - Vec3{0, 0.5f, 0}).magnitude() > 0.05f;
         }},
    };
    for (const Case& c : cases) {
        // Disturbances change gravity, layers or the floor itself, so no two cases can share a
        // world.
        Scene t;
        // The floor is on layer 3 so that the layer case can part it from the ball on layer 0.
        t.box("floor", {0, -0.5f, 0}, {20, 1, 20}, 3);
        host::Rigidbody& rb = t.ball("ball", {0, 0.5f, 0});
        settleBody(t.engine, rb);
        c.disturb(t, rb);
        t.engine.step(25);
        EXPECT_TRUE(c.moved(rb.transform().position()))
            << c.what << ": at " << rb.transform().position().x << "," << rb.transform().position().y;
    }
}

// A kinematic body is awake only in the steps code moves it, so a ball lying
// on a platform that has stopped can fall asleep, and the platform moving
// again carries it.
TEST_F(SleepTest, KinematicBodyIsAwakeOnlyWhileMoved) {
    host::GameObject& platform = object("platform", {0, 0, 0});
    platform.addComponent<host::BoxCollider>()->size = {4, 1, 4};
    host::Rigidbody& kin = *platform.addComponent<host::Rigidbody>();
    kin.isKinematic = true;
    host::Rigidbody& rider = ball("rider", {0, 1, 0});
    for (int i = 1; i <= 5; ++i) {
        kin.movePosition({0, 0.02f * i, 0});
        engine.step(1);
        EXPECT_FALSE(asleep(kin)) << i;
        EXPECT_NEAR(kin.velocity().y, 1, 1e-3);
    }
    // With no move before it, a single step must put the platform to sleep and clear its velocity,
    // without the wait a dynamic body needs.
    engine.step(1);
    EXPECT_TRUE(asleep(kin));
    EXPECT_EQ(kin.velocity(), Vec3{});
    settle(rider);

    const float resting = rider.transform().position().y;
    for (int i = 1; i <= 10; ++i) {
        // This time the transform is written, going on from the 0.1 the first loop reached up to
        // 0.3, so the rider should rise by 0.2.
        platform.transform().setPosition({0, 0.1f + 0.02f * i, 0});
        engine.step(1);
    }
    EXPECT_NEAR(rider.transform().position().y, resting + 0.2f, 0.05f);
}

// A sleeping body inside a trigger keeps being reported there, leaves it when
// the trigger is moved away and enters it again when it comes back.
TEST_F(SleepTest, TriggersStillSeeSleepingBodies) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    host::Rigidbody& rb = ball("ball", {0, 0.5f, 0});
    rb.gameObject().addComponent<Recorder>();
    host::BoxCollider& zone = box("zone", {0, 0.5f, 0}, {3, 3, 3});
    // Set before the first step, since a solid zone around the ball would push it away.
    zone.isTrigger = true;
    settle(rb);
    // The recorder's list is shared and keeps growing, so it is emptied before each step that is
    // checked.
    Recorder::events.clear();
    engine.step(1);
    EXPECT_EQ(Recorder::events, std::vector<std::string>{"ball stay zone"});
    // The zone now spans z 8.5 to 11.5, clear of the ball, which reaches only to 0.5.
    zone.transform().setPosition({0, 0.5f, 10});
    Recorder::events.clear();
    engine.step(1);
    EXPECT_EQ(Recorder::events, std::vector<std::string>{"ball exit zone"});
    zone.transform().setPosition({0, 0.5f, 0});
    Recorder::events.clear();
    engine.step(1);
    EXPECT_EQ(Recorder::events, std::vector<std::string>{"ball enter zone"});
    EXPECT_TRUE(asleep(rb)) << "a trigger pushes nothing";
}

} // namespace
} // namespace physics_test
