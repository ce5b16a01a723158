#pragma once
// A world with a flat 20 x 20 ground whose top is at y = 0, and helpers to
// place obstacles and agents on it.
#include "engine/engine.h"
#include "host/navigation.h"
#include "support/world_fixture.h"

#include <string>

namespace navigation_test {

class NavigationTest : public testing_support::WorldTest {
protected:
    engine::Engine& engine = TestContext::engine();
    host::Navigation& navigation() { return world().navigation(); }

    host::NavMeshSurface& ground(host::Vec3 size = {20, 1, 20}) {
        host::GameObject& o = world().createObject("ground");
        o.transform().setPosition({0, -size.y / 2, 0});
        auto* s = o.addComponent<host::NavMeshSurface>();
        s->size = size;
        return *s;
    }
    host::NavMeshObstacle& obstacle(host::Vec3 at, host::Vec3 size) {
        host::GameObject& o = world().createObject("obstacle");
        o.transform().setPosition(at);
        auto* b = o.addComponent<host::NavMeshObstacle>();
        b->size = size;
        return *b;
    }
    host::NavMeshAgent& agent(host::Vec3 at, const std::string& name = "agent") {
        host::GameObject& o = world().createObject(name);
        o.transform().setPosition(at);
        return *o.addComponent<host::NavMeshAgent>();
    }
    // Steps until the agent comes within `within` of `target` (horizontally) or `frames` run out.
    int walk(host::NavMeshAgent& a, host::Vec3 target, float within, int frames) {
        for (int i = 0; i < frames; ++i) {
            const host::Vec3 d = a.transform().position() - target;
            if (d.x * d.x + d.z * d.z <= within * within) return i;
            engine.step();
        }
        return frames;
    }
};

} // namespace navigation_test
