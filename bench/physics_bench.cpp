// The host's physics against the same work done on Bullet directly: one
// step of 1,000 bodies, 1,000 ray casts and 1,000 sphere casts over 1,000
// static boxes. Each host case has a Direct twin built from identical data.
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "host/physics.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCount = 1000;
constexpr float kStep = 0.02f;
// Steps run before timing, so both sides are timed on a settled pile.
constexpr int kSettle = 150;
// A fixed count keeps both sides on the same stretch of the simulation.
constexpr int kTimedSteps = 200;

// A small deterministic generator so both sides get the same layout.
struct Lcg {
    unsigned state = 12345;
    float next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

struct Layout {
    std::vector<btVector3> boxes, boxSizes, bodies, rayFrom, rayTo;
    Layout() {
        Lcg r;
        for (int i = 0; i < kCount; ++i) {
            boxes.emplace_back(r.next(-50, 50), r.next(0, 4), r.next(-50, 50));
            boxSizes.emplace_back(r.next(0.5f, 3), r.next(0.5f, 3), r.next(0.5f, 3));
            bodies.emplace_back(1.5f * (i % 10), 1 + 1.5f * (i / 100 % 10), 1.5f * (i / 10 % 10));
            rayFrom.emplace_back(r.next(-50, 50), 20, r.next(-50, 50));
            rayTo.emplace_back(r.next(-50, 50), -5, r.next(-50, 50));
        }
    }
};

const Layout& layout() {
    static const Layout l;
    return l;
}

// Bullet as a game would set it up by hand.
struct DirectWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    DirectWorld() { world.setGravity({0, -9.81f, 0}); }
    ~DirectWorld() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
    void addBox(const btVector3& at, const btVector3& size) {
        auto shape = std::make_unique<btBoxShape>(size * 0.5f);
        shape->setMargin(0.01f);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addCollisionObject(o.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(o));
    }
    void addBall(const btVector3& at) {
        auto shape = std::make_unique<btSphereShape>(0.5f);
        btVector3 inertia;
        shape->calculateLocalInertia(1, inertia);
        auto b = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1, nullptr, shape.get(), inertia));
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        b->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(b.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(b));
    }
};

struct HostWorld {
    engine::Engine e{engine::EngineOptions{}};
    host::World& world = e.world();
    void addBox(const btVector3& at, const btVector3& size) {
        host::GameObject& o = world.createObject("box");
        o.transform().setPosition({at.x(), at.y(), at.z()});
        o.addComponent<host::BoxCollider>()->size = {size.x(), size.y(), size.z()};
    }
    void addBall(const btVector3& at) {
        host::GameObject& o = world.createObject("ball");
        o.transform().setPosition({at.x(), at.y(), at.z()});
        o.addComponent<host::SphereCollider>();
        o.addComponent<host::Rigidbody>();
    }
    engine::PhysicsWorld& physics() { return engine::PhysicsWorld::of(world); }
};

template <class W> void fillStatics(W& w) {
    for (int i = 0; i < kCount; ++i)
        w.addBox(layout().boxes[i], layout().boxSizes[i]);
}

template <class W> void fillBodies(W& w) {
    w.addBox({7, -0.5f, 7}, {40, 1, 40});
    for (const btVector3& p : layout().bodies)
        w.addBall(p);
}

void BM_StepDirect(benchmark::State& state) {
    DirectWorld w;
    fillBodies(w);
    for (int i = 0; i < kSettle; ++i)
        w.world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state)
        w.world.stepSimulation(kStep, 0, kStep);
}
BENCHMARK(BM_StepDirect)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps);

void BM_StepHost(benchmark::State& state) {
    HostWorld w;
    fillBodies(w);
    for (int i = 0; i < kSettle; ++i)
        w.physics().physicsStep(w.world, kStep);
    for (auto _ : state)
        w.physics().physicsStep(w.world, kStep);
}
BENCHMARK(BM_StepHost)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps);

void BM_RaycastDirect(benchmark::State& state) {
    DirectWorld w;
    fillStatics(w);
    w.world.updateAabbs();
    const Layout& l = layout();
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kCount; ++i) {
            btCollisionWorld::ClosestRayResultCallback cb(l.rayFrom[i], l.rayTo[i]);
            w.world.rayTest(l.rayFrom[i], l.rayTo[i], cb);
            hits += cb.hasHit();
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RaycastDirect)->Unit(benchmark::kMicrosecond);

void BM_RaycastHost(benchmark::State& state) {
    HostWorld w;
    fillStatics(w);
    w.physics().syncTransforms();
    const Layout& l = layout();
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kCount; ++i) {
            const btVector3 d = l.rayTo[i] - l.rayFrom[i];
            host::RaycastHit hit;
            hits += w.physics().raycast({l.rayFrom[i].x(), l.rayFrom[i].y(), l.rayFrom[i].z()},
                                        {d.x(), d.y(), d.z()}, hit, d.length());
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RaycastHost)->Unit(benchmark::kMicrosecond);

void BM_SphereCastDirect(benchmark::State& state) {
    DirectWorld w;
    fillStatics(w);
    w.world.updateAabbs();
    const Layout& l = layout();
    btSphereShape sphere(0.5f);
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kCount; ++i) {
            const btTransform from(btQuaternion::getIdentity(), l.rayFrom[i]);
            const btTransform to(btQuaternion::getIdentity(), l.rayTo[i]);
            btCollisionWorld::ClosestConvexResultCallback cb(l.rayFrom[i], l.rayTo[i]);
            w.world.convexSweepTest(&sphere, from, to, cb, 0);
            hits += cb.hasHit();
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_SphereCastDirect)->Unit(benchmark::kMicrosecond);

void BM_SphereCastHost(benchmark::State& state) {
    HostWorld w;
    fillStatics(w);
    w.physics().syncTransforms();
    const Layout& l = layout();
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kCount; ++i) {
            const btVector3 d = l.rayTo[i] - l.rayFrom[i];
            host::RaycastHit hit;
            hits += w.physics().sphereCast({l.rayFrom[i].x(), l.rayFrom[i].y(), l.rayFrom[i].z()}, 0.5f,
                                           {d.x(), d.y(), d.z()}, hit, d.length());
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_SphereCastHost)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
