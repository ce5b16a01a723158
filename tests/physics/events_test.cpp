/*
 * Checks which trigger and collision events the physics step delivers, to whom and in what order,
 * while colliders move, rest, are disabled, are destroyed or change their kind. The tests place
 * boxes and balls through the fixture, attach recorders to the objects of interest, step the
 * engine and compare the list of recorded texts. That list is static and shared by both sides of a
 * pair, so it shows the order between them as well. Many checks compare the whole list, which also
 * rules out extra events; such a test clears it before each new phase.
 */
#include "engine/engine.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using host::Vec3;

class EventsTest : public PhysicsTest {};

// A ball moving sideways through a trigger gate sees enter, stays, exit, in
// that order, and so does the gate, each naming the other.
TEST_F(EventsTest, TriggerEnterStayExitReachBothObjects) {
    host::BoxCollider& gate = box("gate", {0, 0, 0}, {1, 4, 4});
    gate.isTrigger = true;
    gate.gameObject().addComponent<Recorder>();
    host::Rigidbody& rb = ball("ball", {-2, 0, 0}, 0.25f);
    rb.useGravity = false;
    rb.setVelocity({10, 0, 0}); // 0.2 per step
    rb.gameObject().addComponent<Recorder>();

    // Thirty steps of 0.2 carry the ball from -2 to 4, through the gate and well out on the other
    // side.
    engine.step(30);

    const auto& e = Recorder::events;
    // The checks below index into the list directly, so the test stops here if it is too short for
    // an enter, a stay and an exit on both sides.
    ASSERT_GE(e.size(), 6u);
    EXPECT_EQ(e[0], "gate enter ball");
    EXPECT_EQ(e[1], "ball enter gate");
    int stays = 0;
    size_t i = 2;
    // The events come in pairs, gate first and ball second, so the loop advances by two and counts
    // one stay for each pair. It leaves the index on the first entry that is no longer a stay.
    for (; i + 1 < e.size() && e[i] == "gate stay ball"; i += 2, ++stays)
        EXPECT_EQ(e[i + 1], "ball stay gate");
    // Overlap lasts while |x| < 0.75: seven or eight steps at 0.2 per step.
    EXPECT_GE(stays, 5);
    EXPECT_LE(stays, 8);
    // Exactly two entries may follow the stays, which makes the exit pair the end of the list and
    // keeps the next two reads in range.
    ASSERT_EQ(e.size(), i + 2);
    EXPECT_EQ(e[i], "gate exit ball");
    EXPECT_EQ(e[i + 1], "ball exit gate");
    EXPECT_NEAR(rb.transform().position().x, 4, 1e-3) << "a trigger does not stop the ball";
}

TEST_F(EventsTest, StaticTriggerIgnoresStaticColliders) {
    box("zone", {0, 0, 0}, {4, 4, 4}).isTrigger = true;
    world().find("zone")->addComponent<Recorder>();
    // The wall sits in the middle of the zone, but neither object has a body, so their overlap is
    // not reported.
    box("wall", {0, 0, 0});
    engine.step(3);
    EXPECT_TRUE(Recorder::events.empty());
}

TEST_F(EventsTest, CollisionBeginOnceForBothSides) {
    box("floor", {0, -0.5f, 0}, {10, 1, 10}).gameObject().addComponent<Recorder>();
    host::Rigidbody& rb = ball("ball", {0, 1, 0});
    rb.gameObject().addComponent<Recorder>();
    engine.step(60);
    // The ball goes on resting on the floor for the remaining steps; comparing the whole list
    // shows that the hit is not reported again.
    EXPECT_EQ(Recorder::events, (std::vector<std::string>{"floor hit ball", "ball hit floor"}));
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f) << "the ball rests on the floor";
}

TEST_F(EventsTest, CollisionCarriesTheOtherSide) {
    // Keeps a copy of the latest collision, so its fields can be read after the stepping is done.
    struct Catch : host::Component {
        host::Collision seen;
        void onCollisionEnter(const host::Collision& c) override { seen = c; }
    };
    host::BoxCollider& floor = box("floor", {0, -0.5f, 0}, {10, 1, 10});
    host::Rigidbody& rb = ball("ball", {0, 1, 0});
    auto* onBall = rb.gameObject().addComponent<Catch>();
    auto* onFloor = floor.gameObject().addComponent<Catch>();
    engine.step(60);
    EXPECT_EQ(onBall->seen.collider, &floor);
    EXPECT_EQ(onBall->seen.gameObject, &floor.gameObject());
    // The floor has no body, so the ball is told of a collider and an object but gets a null
    // rigidbody.
    EXPECT_EQ(onBall->seen.rigidbody, nullptr);
    EXPECT_EQ(onFloor->seen.rigidbody, &rb);
    EXPECT_EQ(onFloor->seen.transform, &rb.transform());
    ASSERT_EQ(onBall->seen.contacts.size(), 1u);
    EXPECT_NEAR(onBall->seen.contacts[0].normal.y, 1, 1e-3) << "points towards the ball";
    EXPECT_LT(onFloor->seen.relativeVelocity.y, 0) << "the ball was falling onto the floor";
}

// Hooks reach only active and enabled components; a collider switched off
// leaves silently and a new entry follows when it comes back.
TEST_F(EventsTest, DisabledComponentsAndCollidersGetNothing) {
    host::BoxCollider& zone = box("zone", {0, 0, 0}, {4, 4, 4});
    zone.isTrigger = true;
    auto* listener = zone.gameObject().addComponent<Recorder>();
    host::Rigidbody& rb = ball("ball", {0, 0, 0});
    rb.useGravity = false;

    // The overlap begins while the listener is off. Switched on later, it therefore hears a stay
    // first and is not given the missed entry.
    listener->setEnabled(false);
    engine.step(2);
    EXPECT_TRUE(Recorder::events.empty());

    listener->setEnabled(true);
    engine.step(1);
    EXPECT_EQ(Recorder::events, std::vector<std::string>{"zone stay ball"});

    Recorder::events.clear();
    rb.gameObject().getComponent<host::SphereCollider>()->setEnabled(false);
    engine.step(2);
    // Disabling the collider ends the pair without an exit, and enabling it again starts a new
    // pair with its own entry.
    EXPECT_TRUE(Recorder::events.empty());
    rb.gameObject().getComponent<host::SphereCollider>()->setEnabled(true);
    engine.step(1);
    EXPECT_EQ(Recorder::events, std::vector<std::string>{"zone enter ball"});
}

// The layer matrix applies at once, both ways, and can be switched back.
TEST_F(EventsTest, LayerMatrixFiltersEventsAndContacts) {
    host::BoxCollider& zone = box("zone", {0, 0, 0}, {4, 4, 4}, 8);
    zone.isTrigger = true;
    zone.gameObject().addComponent<Recorder>();
    host::Rigidbody& rb = ball("ball", {0, 0, 0}, 0.5f, 9);
    rb.useGravity = false;

    // The layers are passed as 9 and 8 here and asked for as 8 and 9 on the next line, so the
    // setting must hold in both orders.
    physics().ignoreLayerCollision(9, 8, true);
    EXPECT_TRUE(physics().getIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(physics().getIgnoreLayerCollision(8, 8));
    engine.step(2);
    EXPECT_TRUE(Recorder::events.empty());

    physics().ignoreLayerCollision(8, 9, false);
    engine.step(1);
    EXPECT_EQ(Recorder::events, std::vector<std::string>{"zone enter ball"});

    Recorder::events.clear();
    // The two still overlap when their layers are set to ignore each other, and the pair ends with
    // an exit, unlike one whose collider is disabled.
    physics().ignoreLayerCollision(8, 9, true);
    engine.step(1);
    EXPECT_EQ(Recorder::events, std::vector<std::string>{"zone exit ball"}) << "a pair filtered out ends";

    box("floor", {0, -3, 0}, {10, 1, 10}, 8);
    rb.useGravity = true;
    engine.step(100);
    EXPECT_LT(rb.transform().position().y, -5) << "falls through a floor on an ignored layer";
}

TEST_F(EventsTest, DestroyedObjectEndsItsPairsQuietly) {
    host::BoxCollider& zone = box("zone", {0, 0, 0}, {4, 4, 4});
    zone.isTrigger = true;
    zone.gameObject().addComponent<Recorder>();
    host::Rigidbody& rb = ball("ball", {0, 0, 0});
    rb.useGravity = false;
    engine.step(1);
    world().destroy(rb.gameObject()); // at the end of the next frame
    engine.step(1);
    // What the removal itself may have recorded is dropped here; the test asks for silence from
    // this point on.
    Recorder::events.clear();
    engine.step(3);
    EXPECT_TRUE(Recorder::events.empty());
}

// A projectile: a trigger on a kinematic body moved by code each step.
TEST_F(EventsTest, KinematicTriggerMovedByCodeMeetsStaticCollider) {
    box("wall", {0, 0, 3}, {4, 4, 0.5f}).gameObject().addComponent<Recorder>();
    host::GameObject& shot = object("shot", {0, 0, 0});
    shot.addComponent<host::SphereCollider>()->isTrigger = true;
    shot.addComponent<host::Rigidbody>()->isKinematic = true;
    shot.addComponent<Recorder>();
    // Stopping at the first event keeps the shot at the step of contact. At z 2.0 its front is at
    // 2.5, short of the wall's face at 2.75; the next step, to 2.5, brings the front to 3.0.
    for (int i = 0; i < 10 && Recorder::events.empty(); ++i) {
        shot.transform().translate({0, 0, 0.5f});
        engine.step(1);
    }
    EXPECT_EQ(Recorder::events, (std::vector<std::string>{"wall enter shot", "shot enter wall"}));
    EXPECT_NEAR(shot.transform().position().z, 2.5f, 1e-5) << "first step whose sphere reaches z 2.75";
}

// Turning a solid collider into a trigger at run time lets bodies through.
TEST_F(EventsTest, ColliderBecomingTriggerStopsBlocking) {
    host::BoxCollider& floor = box("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.gameObject().addComponent<Recorder>();
    host::Rigidbody& rb = ball("ball", {0, 1, 0});
    engine.step(60);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
    // The landing has already recorded a hit, which must go before the whole list is compared with
    // the single trigger entry.
    Recorder::events.clear();
    floor.isTrigger = true;
    engine.step(1);
    EXPECT_EQ(Recorder::events, std::vector<std::string>{"floor enter ball"});
    engine.step(60);
    EXPECT_LT(rb.transform().position().y, -2);
}

} // namespace
} // namespace physics_test
