/*
 * Steps a physics world while bodies and colliders change their state in mid-run: kinematic or
 * free, detecting collisions or not, solid or trigger, and a layer's collision with itself on or
 * off. The tests build a small scene through the fixture, flip a setting between steps, step the
 * engine, and then compare poses, velocities and recorded events. A switch is judged after at
 * least one further step. The recorded events sit in one static list shared by the recorders of a
 * scene, so a test with several phases clears it before looking for the same event again. One step
 * lasts 0.02 seconds, which the expected speeds and distances build on.
 */
#include "engine/engine.h"
#include "physics_fixture.h"

#include <algorithm>

namespace physics_test {
namespace {

using host::Quat;
using host::Vec3;

class BodySwitchTest : public PhysicsTest {
protected:
    // An entry names the object that carries the recorder first, then the event, then the other
    // object. The search ignores order and repeats.
    bool saw(const std::string& event) {
        return std::find(Recorder::events.begin(), Recorder::events.end(), event) != Recorder::events.end();
    }
};

// Compares by distance, strictly below the margin; passing {} as the second point tests for
// practically zero.
bool near(Vec3 a, Vec3 b, float within = 1e-4f) { return host::distance(a, b) < within; }

TEST_F(BodySwitchTest, AKinematicBoneRidesItsMovingParent) {
    host::GameObject& hero = object("hero", {0, 1, 0});
    host::GameObject& bone = world().createObject("bone", &hero.transform());
    bone.transform().setLocalPosition({0, 1, 0});
    bone.addComponent<host::SphereCollider>()->radius = 0.2f;
    auto* rb = bone.addComponent<host::Rigidbody>();
    rb->isKinematic = true;
    host::Rigidbody& ball = this->ball("ball", {3, 2, 0}, 0.2f);
    ball.useGravity = false;
    for (int i = 1; i <= 20; ++i) {
        // The bone sits straight above the hero, so turning about the vertical axis does not shift
        // it and it moves 0.15 along x per step. After 20 steps it is at x 3, where the ball
        // started, so the ball must have been pushed aside.
        hero.transform().setPosition({0.15f * static_cast<float>(i), 1, 0});
        hero.transform().setRotation(Quat::euler(0, 3.0f * static_cast<float>(i), 0));
        engine.step(1);
        ASSERT_TRUE(near(rb->position(), bone.transform().position())) << i;
        // An unchanged local position shows that writing the body's pose back does not pull the
        // bone off its parent.
        ASSERT_TRUE(near(bone.transform().localPosition(), {0, 1, 0})) << i;
    }
    // Swept along, it pushed the ball in its way.
    EXPECT_GT(ball.position().x, 3.1f);
}

TEST_F(BodySwitchTest, FreeBonesHoldTheirBodiesPoseUnderMovingBodiesAbove) {
    // The child is made first, so its body is written back before its parent's.
    host::GameObject& parent = object("parent", {0, 10, 0});
    host::GameObject& child = world().createObject("child", &parent.transform());
    child.transform().setLocalPosition({1, 0, 0});
    child.addComponent<host::SphereCollider>()->radius = 0.2f;
    // The order of the two body additions is the point of this set-up; adding the parent's body
    // first would no longer exercise the write-back order described above.
    auto* childBody = child.addComponent<host::Rigidbody>();
    childBody->useGravity = false;
    parent.addComponent<host::SphereCollider>()->radius = 0.2f;
    auto* parentBody = parent.addComponent<host::Rigidbody>();
    parentBody->setVelocity({0, 0, 5});
    // Turning and moving the parent would drag the child along through the transform hierarchy if
    // its pose were not restored from its own body.
    parentBody->setAngularVelocity({0, 90, 0});
    for (int i = 0; i < 20; ++i) {
        engine.step(1);
        ASSERT_TRUE(near(child.transform().position(), childBody->position())) << i;
        ASSERT_TRUE(host::angle(child.transform().rotation(), childBody->rotation()) < 0.01f) << i;
    }
    // The child body kept its own course: gravity off, at rest where it began.
    EXPECT_TRUE(near(childBody->position(), {1, 10, 0}, 1e-3f));
    EXPECT_LT(parentBody->position().y, 9.5f);
}

TEST_F(BodySwitchTest, SwitchingKinematicKeepsThePoseAndTheRightVelocity) {
    struct Case {
        const char* what;
        bool setVelocity; // code gives one as it lets the body go
        Vec3 expected;    // velocity after the switch's step, gravity off
        bool detached;    // driven without collisions, out of the simulation
    };
    const Case cases[] = {
        {"keeps the motion it was driven with", false, {2.5f, 0, 0}, false},
        {"takes the velocity code set", true, {0, 4, 0}, false},
        {"keeps the motion it was driven with out of the simulation", false, {2.5f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        host::Rigidbody& rb = ball("b", {0, 5, 0});
        rb.useGravity = false;
        rb.isKinematic = true;
        rb.detectCollisions = !c.detached;
        engine.step(1);
        for (int i = 1; i <= 5; ++i) {
            // Moving 0.05 per step of 0.02 seconds is a speed of 2.5, the velocity that the driven
            // cases expect to keep. After five steps the body is at x 0.25, and one free step
            // takes it to 0.30.
            rb.transform().setPosition({0.05f * static_cast<float>(i), 5, 0});
            engine.step(1);
        }
        const Vec3 at = rb.transform().position();
        rb.isKinematic = false;
        rb.detectCollisions = true;
        // The velocity given here replaces the motion the body was driven with: the expected x is
        // 0, not 2.5.
        if (c.setVelocity) rb.setVelocity({0, 4, 0});
        engine.step(1);
        EXPECT_TRUE(near(rb.velocity(), c.expected, 1e-3f)) << c.what;
        EXPECT_TRUE(near(rb.position(), at + c.expected * 0.02f, 1e-3f)) << c.what;
        // Made kinematic again, it stops where it is.
        const Vec3 held = rb.position();
        rb.isKinematic = true;
        engine.step(3);
        EXPECT_TRUE(near(rb.velocity(), {})) << c.what;
        EXPECT_TRUE(near(rb.position(), held)) << c.what;
        // The body is removed and a step run, so the next case starts at the same place without
        // meeting the old one.
        world().destroy(rb.gameObject());
        engine.step(1);
    }
}

TEST_F(BodySwitchTest, ABodyThatDetectsNoCollisionsMeetsNothingUntilSwitchedBack) {
    // A bone's trigger and solid part carried through a volume and a ball, as an animated skeleton's.
    host::BoxCollider& volume = box("volume", {0, 0, 0}, {2, 2, 2});
    volume.isTrigger = true;
    volume.gameObject().addComponent<Recorder>();
    host::Rigidbody& ball = this->ball("ball", {0, 0, 3}, 0.3f);
    ball.useGravity = false;
    host::GameObject& bone = object("bone", {-3, 0, 0});
    bone.addComponent<host::SphereCollider>()->isTrigger = true;
    bone.addComponent<Recorder>();
    auto* rb = bone.addComponent<host::Rigidbody>();
    rb->isKinematic = true;
    // The switch belongs to the body, so it also covers the solid part on the child object made
    // below.
    rb->detectCollisions = false;
    host::GameObject& arm = world().createObject("arm", &bone.transform());
    arm.addComponent<host::BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    for (int i = 1; i <= 15; ++i) {
        bone.transform().setPosition({-3 + 0.2f * static_cast<float>(i), 0, 0});
        engine.step(1);
    }
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // entry to read.
    EXPECT_TRUE(Recorder::events.empty()) << Recorder::events.front();
    // Triggers are left out of the ray, so the arm is the one thing it could meet here; a miss
    // shows that queries do not see the switched-off body either.
    EXPECT_FALSE(
        physics().raycast({0, 5, 0}, Vec3::down(), 10, host::kAllLayers, host::QueryTriggers::Ignore));
    // The velocity still follows from the movement: 0.2 per step of 0.02 seconds is 10.
    EXPECT_TRUE(near(rb->velocity(), {10, 0, 0}, 1e-3f));
    // Switched back where it stands, it is inside the volume and in the way.
    rb->detectCollisions = true;
    engine.step(1);
    EXPECT_TRUE(saw("volume enter bone")) << Recorder::events.size();
    host::RaycastHit hit;
    ASSERT_TRUE(
        physics().raycast({0, 5, 0}, Vec3::down(), hit, 10, host::kAllLayers, host::QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->gameObject().name(), "arm");
    for (int i = 1; i <= 15; ++i) {
        bone.transform().setPosition({0, 0, 0.2f * static_cast<float>(i)});
        engine.step(1);
    }
    // The arm ends at z 3, where the ball began, so the ball has to have given way.
    EXPECT_GT(ball.position().z, 3.1f);
}

TEST_F(BodySwitchTest, ACollidersTriggerFlagSwitchesAtTheNextStep) {
    host::BoxCollider& floor = box("floor", {0, 0, 0}, {4, 1, 4});
    host::Rigidbody& ball = this->ball("ball", {0, 1, 0}, 0.5f);
    ball.gameObject().addComponent<Recorder>();
    engine.step(25);
    // The floor's top is at 0.5 and the ball's radius is 0.5, which puts the resting centre at 1.
    EXPECT_NEAR(ball.position().y, 1, 0.05f);
    EXPECT_TRUE(saw("ball hit floor"));

    floor.isTrigger = true;
    engine.step(1);
    EXPECT_TRUE(saw("ball enter floor"));
    engine.step(10);
    EXPECT_LT(ball.position().y, 0.8f) << "falls through a trigger";

    // Without clearing, the hit recorded in the first phase would satisfy the check at the end.
    Recorder::events.clear();
    floor.isTrigger = false;
    ball.setPosition({0, 2, 0});
    ball.setVelocity({});
    engine.step(40);
    EXPECT_NEAR(ball.position().y, 1, 0.05f) << "stands on it again";
    EXPECT_TRUE(saw("ball hit floor"));
    EXPECT_FALSE(saw("ball stay floor"));
}

TEST_F(BodySwitchTest, ALayersCollisionWithItselfSwitches) {
    constexpr int kLayer = 8;
    host::Rigidbody& lower = ball("lower", {0, 0.5f, 0}, 0.5f, kLayer);
    lower.isKinematic = true;
    host::Rigidbody& upper = ball("upper", {0, 2, 0}, 0.5f, kLayer);
    upper.gameObject().addComponent<Recorder>();
    physics().ignoreLayerCollision(kLayer, kLayer);
    EXPECT_TRUE(physics().getIgnoreLayerCollision(kLayer, kLayer));
    EXPECT_FALSE(physics().getIgnoreLayerCollision(kLayer, kLayer + 1));
    engine.step(25);
    // Resting contact would hold the upper ball at 1.5, one radius above the lower ball's top at
    // 1, so a height below 1.2 means the two overlap.
    EXPECT_LT(upper.position().y, 1.2f) << "passes into it";
    EXPECT_TRUE(Recorder::events.empty());

    physics().ignoreLayerCollision(kLayer, kLayer, false);
    upper.setPosition({0, 2, 0});
    upper.setVelocity({});
    engine.step(40);
    EXPECT_NEAR(upper.position().y, 1.5f, 0.05f) << "lands on it";
    EXPECT_TRUE(saw("upper hit lower"));
}

} // namespace
} // namespace physics_test
