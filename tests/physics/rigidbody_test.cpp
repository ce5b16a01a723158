/*
 * Checks a rigidbody by running a fixed number of 0.02 s steps and comparing its transform and
 * velocity with values worked out by hand. Most tests build balls and boxes through the fixture,
 * write plain fields such as drag or isKinematic directly and let the next step carry them into
 * the simulation. Others move a body by its transform or its setters and check that both agree.
 * The last test runs a whole context of its own twice and compares the results.
 */
#include "engine/engine.h"
#include "physics_fixture.h"

#include <cstring>

namespace physics_test {
namespace {

using host::Vec3;

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FallsUnderGravityUnlessSwitchedOff) {
    host::Rigidbody& falling = ball("falling", {0, 100, 0});
    host::Rigidbody& floating = ball("floating", {5, 100, 0});
    floating.useGravity = false;
    // Fifty steps make one second, so the speed ends at 9.81. The drop comes to about 5.003, where
    // the continuous formula would give 4.905, and the tolerance tells the two apart.
    engine.step(50);
    // Semi-implicit Euler over 50 steps of 0.02 s: drop = g dt² n(n+1)/2.
    EXPECT_NEAR(falling.transform().position().y, 100 - 9.81f * 0.0004f * 1275, 1e-3);
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3);
    EXPECT_EQ(floating.transform().position(), (Vec3{5, 100, 0}));
    EXPECT_EQ(physics().gravity(), (Vec3{0, -9.81f, 0}));
}

TEST_F(RigidbodyTest, DragScalesVelocityEachStep) {
    struct Case {
        float drag;
        int steps;
    };
    // Each step divides the velocity by 1 + drag * 0.02: drag 1 leaves about 9.804 after one step,
    // drag 5 about 3.855 after ten, and drag 0 the full 10.
    for (const Case c : {Case{0, 10}, Case{1, 1}, Case{5, 10}}) {
        host::Rigidbody& rb = ball("b" + std::to_string(c.steps) + std::to_string(c.drag), {0, 0, 0});
        rb.useGravity = false;
        rb.drag = c.drag;
        rb.setVelocity({10, 0, 0});
        engine.step(c.steps);
        EXPECT_NEAR(rb.velocity().x, 10 * std::pow(1 / (1 + c.drag * 0.02f), c.steps), 1e-4) << c.drag;
        // The next ball starts at the same place, so this one is taken out and a step run first.
        world().destroy(rb.gameObject());
        engine.step(1);
    }
}

TEST_F(RigidbodyTest, ForcesByMode) {
    struct Case {
        host::ForceMode mode;
        float expected; // velocity after one step for 10 units on mass 2
    };
    // The values are 0.1, 0.2, 5 and 10. Force and Acceleration act over one 0.02 s step, the
    // other two at once, and only Force and Impulse are divided by the mass.
    const Case cases[] = {{host::ForceMode::Force, 10 / 2.0f * 0.02f},
                          {host::ForceMode::Acceleration, 10 * 0.02f},
                          {host::ForceMode::Impulse, 10 / 2.0f},
                          {host::ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        host::Rigidbody& rb = ball("b", {0, 0, 0});
        rb.useGravity = false;
        rb.mass = 2;
        engine.step(1); // mass reaches the body
        rb.addForce({10, 0, 0}, c.mode);
        engine.step(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4) << static_cast<int>(c.mode);
        // Nothing is added before this step, so a force that had stayed in place would show as 0.2
        // instead of 0.1.
        engine.step(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4) << "forces last one step";
        world().destroy(rb.gameObject());
        engine.step(1);
    }
}

// A box dropped corner first onto a floor tumbles; with rotation frozen it
// lands without turning.
TEST_F(RigidbodyTest, FrozenRotationKeepsOrientation) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    // Both boxes get the same tilt and height and differ only in x and the freeze flag, so a
    // different final rotation comes from the flag.
    auto drop = [&](const std::string& name, float x, bool freeze) -> host::Rigidbody& {
        host::GameObject& o = object(name, {x, 2, 0});
        o.transform().setRotation(host::Quat::euler(30, 0, 40));
        o.addComponent<host::BoxCollider>();
        host::Rigidbody& rb = *o.addComponent<host::Rigidbody>();
        rb.setFreezeRotation(freeze);
        return rb;
    };
    host::Rigidbody& free = drop("free", -5, false);
    host::Rigidbody& frozen = drop("frozen", 5, true);
    const host::Quat start = frozen.transform().rotation();
    engine.step(100);
    EXPECT_LT(host::angle(frozen.transform().rotation(), start), 0.01f);
    EXPECT_GT(host::angle(free.transform().rotation(), start), 5.0f);
    EXPECT_EQ(frozen.angularVelocity(), Vec3{});
}

TEST_F(RigidbodyTest, FrozenPositionAxisStaysPut) {
    host::Rigidbody& rb = ball("b", {1, 5, 2});
    // Gravity stays on and the velocity has a part along each axis, so the frozen axes must resist
    // both, without any drift. X is free and goes 10 * 0.02 = 0.2, from 1 to 1.2.
    rb.constraints =
        host::RigidbodyConstraints::FreezePositionY | host::RigidbodyConstraints::FreezePositionZ;
    rb.setVelocity({1, 1, 1});
    engine.step(10);
    EXPECT_NEAR(rb.transform().position().x, 1.2f, 1e-4);
    EXPECT_EQ(rb.transform().position().y, 5);
    EXPECT_EQ(rb.transform().position().z, 2);
}

// A kinematic platform ignores gravity, goes where code puts it and carries
// a dynamic ball lying on it upward.
TEST_F(RigidbodyTest, KinematicBodyIsMovedByCodeAndPushes) {
    host::GameObject& platform = object("platform", {0, 0, 0});
    // The platform's top is at y 0.5, so a ball of radius 0.5 placed at y 1 just touches it.
    platform.addComponent<host::BoxCollider>()->size = {4, 1, 4};
    host::Rigidbody& kin = *platform.addComponent<host::Rigidbody>();
    kin.isKinematic = true;
    host::Rigidbody& rider = ball("rider", {0, 1, 0});
    engine.step(20);
    EXPECT_EQ(platform.transform().position(), Vec3{});
    const float resting = rider.transform().position().y;
    EXPECT_NEAR(resting, 1, 0.05f);

    // Moving 0.02 in each 0.02 s step makes 1 unit per second, and 25 steps raise the platform by
    // 0.5. Targets are counted from the start, so rounding does not add up.
    for (int i = 1; i <= 25; ++i) {
        kin.movePosition({0, 0.02f * i, 0});
        engine.step(1);
    }
    EXPECT_NEAR(platform.transform().position().y, 0.5f, 1e-5);
    EXPECT_NEAR(rider.transform().position().y, resting + 0.5f, 0.05f);

    platform.transform().setPosition({0, -10, 0});
    engine.step(1);
    EXPECT_EQ(kin.position(), (Vec3{0, -10, 0}));
}

TEST_F(RigidbodyTest, DynamicBodyFollowsItsTransformWhenMovedByCode) {
    host::Rigidbody& rb = ball("b", {0, 10, 0});
    rb.setVelocity({0, 0, 3});
    engine.step(5);
    // The body must take the new place and keep its velocity: in one step z goes from 7 to about
    // 7.06.
    rb.transform().setPosition({7, 20, 7});
    engine.step(1);
    EXPECT_NEAR(rb.transform().position().x, 7, 1e-5);
    EXPECT_GT(rb.transform().position().z, 7) << "keeps its velocity";
    EXPECT_LT(rb.transform().position().y, 20);

    // No step runs before the checks, so the setter must reach the transform and the ray casts at
    // once. The ray starts at y 5 and meets the ball's top at 0.5, hence 4.5.
    rb.setPosition({-3, 0, 0});
    EXPECT_EQ(rb.transform().position(), (Vec3{-3, 0, 0}));
    host::RaycastHit hit;
    EXPECT_TRUE(
        physics().raycast({-3, 5, 0}, {0, -1, 0}, hit, 10, host::kAllLayers, host::QueryTriggers::Ignore));
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
}

// Colliders on child objects become parts of the parent's body, and go
// back to being static when the body goes.
TEST_F(RigidbodyTest, ChildCollidersMoveWithTheParentBody) {
    host::GameObject& root = object("root", {0, 10, 0});
    host::Rigidbody& rb = *root.addComponent<host::Rigidbody>();
    host::GameObject& arm = world().createObject("arm", &root.transform());
    arm.transform().setLocalPosition({2, 0, 0});
    host::SphereCollider& hand = *arm.addComponent<host::SphereCollider>();
    EXPECT_EQ(hand.attachedRigidbody(), &rb);
    engine.step(10);
    host::RaycastHit hit;
    ASSERT_TRUE(physics().raycast({2, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.get(), &hand);
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    EXPECT_NEAR(hit.point.y, arm.transform().position().y + 0.5f, 1e-3);
    EXPECT_NEAR(arm.transform().position().y, 10 - 9.81f * 0.0004f * 55, 1e-4) << "falls with the body";

    // The sphere must lose its link to the body before any step runs, and then stay exactly where
    // it was.
    rb.setEnabled(false);
    EXPECT_EQ(hand.attachedRigidbody(), nullptr);
    const float y = arm.transform().position().y;
    engine.step(10);
    EXPECT_EQ(arm.transform().position().y, y);
}

TEST_F(RigidbodyTest, SwitchingKinematicAtRunTime) {
    host::Rigidbody& rb = ball("b", {0, 10, 0});
    rb.isKinematic = true;
    engine.step(10);
    EXPECT_EQ(rb.transform().position().y, 10);
    rb.isKinematic = false;
    engine.step(10);
    EXPECT_LT(rb.transform().position().y, 10);
}

TEST_F(RigidbodyTest, SceneFieldsAndTemplateCopies) {
    engine.loadJson(R"({"name":"t","objects":[
        {"name":"crate","position":[0,5,0],"components":[
            {"type":"BoxCollider","size":[2,2,2],"center":[0,1,0]},
            {"type":"Rigidbody","mass":3,"drag":0.5,"useGravity":false,"constraints":112}]},
        {"name":"pill","components":[{"type":"CapsuleCollider","radius":0.3,"height":1.8,"direction":2,"isTrigger":true}]},
        {"name":"orb","components":[{"type":"SphereCollider","radius":2}]}]})");
    host::GameObject& crate = *world().find("crate");
    auto* rb = crate.getComponent<host::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 3);
    EXPECT_EQ(rb->constraints, host::RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(world().find("pill")->getComponent<host::CapsuleCollider>()->direction, 2);
    host::GameObject& copy = world().instantiate(crate, Vec3{10, 5, 0}, host::Quat::identity());
    EXPECT_EQ(copy.getComponent<host::Rigidbody>()->drag, 0.5f);
    EXPECT_EQ(copy.getComponent<host::BoxCollider>()->size, (Vec3{2, 2, 2}));
    // Gravity is off in the scene and must be off in the copy: with it on, this step would lower
    // the box by 0.0039, more than the 1e-3 allowed below.
    engine.step(1);
    host::RaycastHit hit;
    ASSERT_TRUE(physics().raycast({10, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject.get(), &copy);
    EXPECT_NEAR(hit.point.y, 7, 1e-3) << "box top: 5 + centre 1 + half size 1";
}

// The same scene run twice gives bit-identical poses.
TEST(PhysicsDeterminism, RepeatedRunsMatchBitForBit) {
    // Each call makes a new context, so the second run inherits no state from the first.
    auto run = [] {
        testing_support::TestContext e;
        host::World& w = e.world();
        host::GameObject& floor = w.createObject("floor");
        floor.addComponent<host::BoxCollider>()->size = {20, 1, 20};
        std::vector<host::Rigidbody*> bodies;
        for (int i = 0; i < 20; ++i) {
            host::GameObject& o = w.createObject("b");
            // Bodies are 1.1 apart in height and staggered sideways, so number 4, a sphere, starts
            // at (0.3, 5.4, 0).
            o.transform().setPosition({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)});
            o.transform().setRotation(host::Quat::euler(10.0f * i, 0, 0));
            if (i % 2)
                o.addComponent<host::BoxCollider>();
            else
                o.addComponent<host::SphereCollider>();
            bodies.push_back(o.addComponent<host::Rigidbody>());
        }
        e.step(120);
        std::vector<float> out;
        for (auto* b : bodies) {
            const Vec3 p = b->transform().position();
            const host::Quat q = b->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    const auto a = run();
    const auto b = run();
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes also tells 0 from -0, which == would not. The size check above keeps the
    // read inside both arrays.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

} // namespace
} // namespace physics_test
