/*
 * Gives physics tests a world to build small scenes in and a way to log contact hooks. PhysicsTest
 * creates objects, boxes and balls in the test's world, and a test then steps the engine or syncs
 * transforms before it measures. Recorder components append the hooks they receive to one static
 * list, in call order, so a test can compare the whole sequence with what it expects.
 */
#pragma once
// A world stepping one physics step per frame, with helpers for small scenes.
#include "host/physics.h"
#include "support/world_fixture.h"

#include <string>
#include <vector>

namespace physics_test {

// Writes every trigger and collision hook it receives to a shared list.
class Recorder : public host::Component {
public:
    static inline std::vector<std::string> events;

    void onTriggerEnter(host::Collider& c) override { note("enter", c); }
    void onTriggerStay(host::Collider& c) override { note("stay", c); }
    void onTriggerExit(host::Collider& c) override { note("exit", c); }
    void onCollisionEnter(const host::Collision& c) override { note("hit", *c.collider); }

private:
    void note(const char* what, host::Collider& other) {
        events.push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
};

class PhysicsTest : public testing_support::WorldTest {
protected:
    // At 50 frames a second one step is 0.02 s, the figure expected values are worked out with.
    // The event list is static and would outlive a test, hence the reset that empties it.
    PhysicsTest() : WorldTest({.targetFrameRate = 50, .resets = {[] { Recorder::events.clear(); }}}) {}

    engine::Engine& engine = TestContext::engine();
    host::Physics& physics() { return world().physics(); }

    using WorldTest::object;
    host::GameObject& object(const std::string& name, host::Vec3 at, int layer = 0) {
        host::GameObject& o = world().createObject(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        return o;
    }
    host::BoxCollider& box(const std::string& name, host::Vec3 at, host::Vec3 size = host::Vec3::one(),
                           int layer = 0) {
        auto* c = object(name, at, layer).addComponent<host::BoxCollider>();
        c->size = size; // reaches the simulation at the next step or sync
        return *c;
    }
    host::Rigidbody& ball(const std::string& name, host::Vec3 at, float radius = 0.5f, int layer = 0) {
        host::GameObject& o = object(name, at, layer);
        o.addComponent<host::SphereCollider>()->radius = radius;
        return *o.addComponent<host::Rigidbody>();
    }
};

} // namespace physics_test
