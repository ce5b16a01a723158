// Loading and unloading a scene leaves nothing of it in the simulation: the
// physics world's records, Bullet's objects, pairs and contacts return to
// where they were, however often it is done.
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Bodies resting and falling, a body with a child part and a child trigger,
// a kinematic body in a static trigger, and props.
constexpr const char* kScene = R"({"name":"level","objects":[
    {"name":"floor","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[40,1,40]}]},
    {"name":"crate","position":[0,0.5,0],"components":[{"type":"BoxCollider"},{"type":"Rigidbody"}]},
    {"name":"ball","position":[3,4,0],"components":[{"type":"SphereCollider"},{"type":"Rigidbody"}]},
    {"name":"robot","position":[-3,1,0],"components":[{"type":"Rigidbody","mass":2}],"children":[
        {"name":"arm","position":[1,0,0],"components":[{"type":"CapsuleCollider","direction":0}]},
        {"name":"sense","components":[{"type":"SphereCollider","radius":3,"isTrigger":true}]}]},
    {"name":"guard","position":[6,1,0],"components":[
        {"type":"BoxCollider"},{"type":"Rigidbody","isKinematic":true,"useGravity":false}]},
    {"name":"zone","position":[6,1,0],"components":[{"type":"BoxCollider","size":[4,4,4],"isTrigger":true}]},
    {"name":"prop 1","position":[10,0.5,10],"components":[{"type":"BoxCollider"}]},
    {"name":"prop 2","position":[12,0.5,10],"components":[{"type":"SphereCollider"}]}]})";

struct Counts {
    std::size_t colliders, bodies, slots;
    int objects, manifolds, pairs;
    bool operator==(const Counts&) const = default;
};

Counts counts(host::World& world) {
    engine::PhysicsWorld& p = engine::PhysicsWorld::of(world);
    btDiscreteDynamicsWorld& d = p.dynamics();
    return {p.colliderCount(),
            p.bodyCount(),
            p.recordSlots(),
            d.getNumCollisionObjects(),
            d.getDispatcher()->getNumManifolds(),
            d.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs()};
}

class UnloadTest : public PhysicsTest {};

TEST_F(UnloadTest, HundredReloadsLeaveTheSimulationAsItWas) {
    const Counts empty = counts(world());
    EXPECT_EQ(empty, (Counts{0, 0, 0, 0, 0, 0}));
    Counts loaded{};
    for (int i = 0; i < 100; ++i) {
        engine.loadJson(kScene);
        engine.step(i % 7 == 0 ? 120 : 3); // now and then long enough for bodies to sleep
        const Counts now = counts(world());
        if (i == 0) {
            loaded = now;
            EXPECT_EQ(loaded.colliders, 9u);
            EXPECT_EQ(loaded.bodies, 4u);
            EXPECT_GT(loaded.manifolds, 0);
        }
        EXPECT_EQ(now.colliders, loaded.colliders) << i;
        EXPECT_EQ(now.bodies, loaded.bodies) << i;
        EXPECT_EQ(now.objects, loaded.objects) << i;
        engine.loadJson(R"({"name":"empty","objects":[]})");
        ASSERT_EQ(counts(world()), empty) << i;
        engine.step(1);
        ASSERT_EQ(counts(world()), empty) << i;
    }
}

// Removing colliders one by one in any order keeps the others' contacts and
// events intact: a ball dropped on the floor lands once, whatever went before.
TEST_F(UnloadTest, RemovalInAnyOrderKeepsTheRest) {
    box("floor", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<host::GameObject*> props;
    for (int i = 0; i < 50; ++i)
        props.push_back(&box("prop " + std::to_string(i), {2.0f * i - 50, 0.5f, 8}).gameObject());
    host::Rigidbody& rb = ball("ball", {0, 2, 0});
    rb.gameObject().addComponent<Recorder>();
    for (int i = 0; i < 50; i += 3)
        world().destroy(*props[i]);
    engine.step(1);
    for (int i = 49; i >= 0; --i)
        if (i % 3 != 0 && i % 2 == 0) world().destroy(*props[i]);
    engine.step(60);
    EXPECT_EQ(Recorder::events, std::vector<std::string>{"ball hit floor"});
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(engine::PhysicsWorld::of(world()).colliderCount(), 1 + 50 - 17 - 16 + 1u);
}

} // namespace
} // namespace physics_test
