// The host's physics against the same work done on Bullet directly: one
// step of 1,000 bodies, 1,000 ray casts and 1,000 sphere casts over 1,000
// static boxes, 1,000 bodies at rest, unloading static props and a step of
// many kinematic bodies of which few move. Each host case has a Direct twin
// built from identical data.
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/world/world_ops.h"
#include "host/physics.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace {

// Runs identical scenes through two wrappers, one owning a bare Bullet world and one owning an
// engine. Both offer addBox, addBall and addKinematicBox with matching parameters, so the fill
// templates populate either from the same shared layout or grid formula. A case fills its world,
// brings it to a known state untimed, then times steps, casts or removal. The twins are comparable
// only while shapes, sizes, step length and step counts agree, so a change to one side needs the
// same change on the other.
constexpr int kCount = 1000;
// Seconds per step: 150 settling steps make 3 s of simulated time.
constexpr float kStep = 0.02f;
// Steps run before timing, so both sides are timed on a settled pile.
constexpr int kSettle = 150;
// A fixed count keeps both sides on the same stretch of the simulation.
constexpr int kTimedSteps = 200;

// A small deterministic generator so both sides get the same layout.
struct Lcg {
    unsigned state = 12345;
    float next(float lo, float hi) {
        // Unsigned overflow wraps, which serves as the generator's modulus.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the fraction runs
        // from 0 to just under 1. A shifted state of 8388608 gives 0.5, and next(-50, 50) then
        // returns 0.
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// Values are drawn from one generator in sequence, so adding or moving a draw changes every later
// box and ray.
struct Layout {
    std::vector<btVector3> boxes, boxSizes, bodies, rayFrom, rayTo;
    Layout() {
        Lcg r;
        for (int i = 0; i < kCount; ++i) {
            boxes.emplace_back(r.next(-50, 50), r.next(0, 4), r.next(-50, 50));
            boxSizes.emplace_back(r.next(0.5f, 3), r.next(0.5f, 3), r.next(0.5f, 3));
            // A 10 x 10 x 10 grid spaced 1.5 apart: i = 123 gives column 3, layer 1, row 2, so
            // (4.5, 2.5, 3). Balls of radius 0.5 start 0.5 clear of each other.
            bodies.emplace_back(1.5f * (i % 10), 1 + 1.5f * (i / 100 % 10), 1.5f * (i / 10 % 10));
            // Box tops reach at most 4 + 1.5 = 5.5 and bottoms at least -1.5, so a segment from y
            // = 20 to y = -5 crosses the full height of the field.
            rayFrom.emplace_back(r.next(-50, 50), 20, r.next(-50, 50));
            rayTo.emplace_back(r.next(-50, 50), -5, r.next(-50, 50));
        }
    }
};

// Built on the first call and shared from then on, so both sides read the very same numbers.
const Layout& layout() {
    static const Layout l;
    return l;
}

// Bullet as a game would set it up by hand.
struct DirectWorld {
    // The world keeps pointers to these four, so they are declared before it and outlive it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    // Declared after shapes, so objects are destroyed first and none is left pointing at a freed
    // shape.
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    DirectWorld() { world.setGravity({0, -9.81f, 0}); }
    // The object list is destroyed before the world, which holds raw pointers to its entries, so
    // they are taken out here first.
    ~DirectWorld() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
    void addBox(const btVector3& at, const btVector3& size) {
        // Bullet wants half extents, while size is the full edge length.
        auto shape = std::make_unique<btBoxShape>(size * 0.5f);
        shape->setMargin(0.01f);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addCollisionObject(o.get());
        // Moving the unique_ptr leaves the shape at the same address, so the pointer held by the
        // object stays valid.
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(o));
    }
    // `sleeps` leaves Bullet's default deactivation on.
    btRigidBody& addBall(const btVector3& at, bool sleeps = false) {
        auto shape = std::make_unique<btSphereShape>(0.5f);
        btVector3 inertia;
        // A solid sphere of mass 1 and radius 0.5 gets 0.4 * 1 * 0.25 = 0.1 about each axis; with
        // zero inertia it could not be spun by contacts.
        shape->calculateLocalInertia(1, inertia);
        auto b = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1, nullptr, shape.get(), inertia));
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // Keeps the body simulated even when it comes to rest, so timed steps do not get cheaper
        // as the pile calms down.
        if (!sleeps) b->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(b.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(b));
        // The downcast holds because the entry just pushed is a btRigidBody.
        return static_cast<btRigidBody&>(*objects.back());
    }
    btRigidBody& addKinematicBox(const btVector3& at) {
        auto shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
        shape->setMargin(0.01f);
        auto b = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shape.get(), btVector3(0, 0, 0)));
        // Zero mass already marks the body static in Bullet; the kinematic flag is added to that
        // one, not put in its place.
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addRigidBody(b.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(b));
        return static_cast<btRigidBody&>(*objects.back());
    }
    // Takes objects out of the world before freeing them, and frees them before the shapes they
    // point to. The lists end up empty, so the destructor has nothing left to remove.
    void removeAll() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
        objects.clear();
        shapes.clear();
    }
};

struct HostWorld {
    engine::Engine e{engine::EngineOptions{}};
    // Bound from e, so it must stay declared after it.
    host::World& world = e.world();
    void addBox(const btVector3& at, const btVector3& size) {
        host::GameObject& o = world.createObject("box");
        o.transform().setPosition({at.x(), at.y(), at.z()});
        o.addComponent<host::BoxCollider>()->size = {size.x(), size.y(), size.z()};
    }
    // The unnamed flag is ignored; it lets fillResting call both wrappers alike. Radius and mass
    // are not set here, so the match with the direct ball's 0.5 and 1 rests on the component
    // defaults.
    host::Rigidbody& addBall(const btVector3& at, bool = false) {
        host::GameObject& o = world.createObject("ball");
        o.transform().setPosition({at.x(), at.y(), at.z()});
        o.addComponent<host::SphereCollider>();
        return *o.addComponent<host::Rigidbody>();
    }
    host::Rigidbody& addKinematicBox(const btVector3& at) {
        host::GameObject& o = world.createObject("mover");
        o.transform().setPosition({at.x(), at.y(), at.z()});
        o.addComponent<host::BoxCollider>();
        host::Rigidbody& rb = *o.addComponent<host::Rigidbody>();
        // Set before the first physics step runs.
        rb.isKinematic = true;
        rb.useGravity = false;
        return rb;
    }
    engine::PhysicsWorld& physics() { return engine::PhysicsWorld::of(world); }
};

template <class W> void fillStatics(W& w) {
    for (int i = 0; i < kCount; ++i)
        w.addBox(layout().boxes[i], layout().boxSizes[i]);
}

template <class W> void fillBodies(W& w) {
    // The floor's top lies at y = 0 and it spans -13 to 27 in x and z, well past the grid's 0 to
    // 13.5. The lowest balls start with centres at y = 1 and so drop 0.5.
    w.addBox({7, -0.5f, 7}, {40, 1, 40});
    for (const btVector3& p : layout().bodies)
        w.addBall(p);
}

void BM_StepDirect(benchmark::State& state) {
    DirectWorld w;
    fillBodies(w);
    // With zero substeps allowed, Bullet advances once by the time passed in, with no accumulator,
    // which matches one physicsStep.
    for (int i = 0; i < kSettle; ++i)
        w.world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state)
        w.world.stepSimulation(kStep, 0, kStep);
}
// The timed part covers steps 151 to 350 of the simulation.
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
    // No step runs in this case, so bounds are refreshed by hand before the rays query them.
    w.world.updateAabbs();
    const Layout& l = layout();
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kCount; ++i) {
            btCollisionWorld::ClosestRayResultCallback cb(l.rayFrom[i], l.rayTo[i]);
            w.world.rayTest(l.rayFrom[i], l.rayTo[i], cb);
            hits += cb.hasHit();
        }
        // Keeps the compiler from dropping casts whose count is otherwise unused.
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RaycastDirect)->Unit(benchmark::kMicrosecond);

void BM_RaycastHost(benchmark::State& state) {
    HostWorld w;
    fillStatics(w);
    // Takes the place of updateAabbs in the direct twin, as no step runs here either.
    w.physics().syncTransforms();
    const Layout& l = layout();
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kCount; ++i) {
            // Bullet takes two end points, the host an origin, a direction and a distance. The
            // subtraction and the length are inside the timed loop and count towards the host's
            // time.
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
    // One shape serves all sweeps and is not added to the world, so the casts cannot hit it.
    btSphereShape sphere(0.5f);
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kCount; ++i) {
            const btTransform from(btQuaternion::getIdentity(), l.rayFrom[i]);
            const btTransform to(btQuaternion::getIdentity(), l.rayTo[i]);
            btCollisionWorld::ClosestConvexResultCallback cb(l.rayFrom[i], l.rayTo[i]);
            // The last argument is the allowed penetration, left at zero.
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

// 1,000 balls lying on a floor, each out of reach of the others, timed once
// they have come to rest (Bullet puts a body to sleep after 2 s at rest).
template <class W> void fillResting(W& w) {
    // The floor covers x from -2 to 62 and z from -1.25 to 38.75. The last ball, i = 999, sits at
    // (58.5, 0.5, 36), so the whole field fits, with balls just touching the surface.
    w.addBox({30, -0.5f, 18.75f}, {64, 1, 40});
    for (int i = 0; i < kCount; ++i)
        w.addBall({1.5f * (i % 40), 0.5f, 1.5f * static_cast<float>(i / 40)}, true);
}
// 300 steps of 0.02 s are 6 s, well beyond the 2 s of rest needed for sleep.
constexpr int kRestSettle = 300;

// Reported beside the time, so a side that never sleeps shows.
double awake(const btDiscreteDynamicsWorld& world) {
    // Counts bodies still simulated; zero means all have gone to sleep. Static objects are left
    // out because the direct floor stays flagged active and would otherwise add one.
    int n = 0;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i)
        n += world.getCollisionObjectArray()[i]->isActive() &&
             !world.getCollisionObjectArray()[i]->isStaticOrKinematicObject();
    return n;
}

void BM_RestingDirect(benchmark::State& state) {
    DirectWorld w;
    fillResting(w);
    for (int i = 0; i < kRestSettle; ++i)
        w.world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state)
        w.world.stepSimulation(kStep, 0, kStep);
    state.counters["awake"] = awake(w.world);
}
BENCHMARK(BM_RestingDirect)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps);

void BM_RestingHost(benchmark::State& state) {
    HostWorld w;
    fillResting(w);
    for (int i = 0; i < kRestSettle; ++i)
        w.physics().physicsStep(w.world, kStep);
    for (auto _ : state)
        w.physics().physicsStep(w.world, kStep);
    // Reads the host's underlying Bullet world, so both sides are counted by the same function.
    state.counters["awake"] = awake(w.physics().dynamics());
}
BENCHMARK(BM_RestingHost)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps);

// Rows of 300, 2 apart: i = 301 lands at (2, 0.5, 2). Unit boxes therefore leave a gap of 1 and do
// not touch.
btVector3 propAt(int i) { return {2.0f * (i % 300), 0.5f, 2.0f * static_cast<float>(i / 300)}; }

// Removing every static prop of a level: the direct twin takes each
// collision object out of the world and frees it.
void BM_UnloadDirect(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Building the scene is kept off the clock, as is destroying what remains of the world
        // further down.
        state.PauseTiming();
        auto w = std::make_unique<DirectWorld>();
        for (int i = 0; i < n; ++i)
            w->addBox(propAt(i), {1, 1, 1});
        // One step first, so removal is timed on a world that has already been simulated.
        w->world.stepSimulation(kStep, 0, kStep);
        state.ResumeTiming();
        w->removeAll();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
// The count is fixed low because an iteration rebuilds up to 100,000 boxes off the clock.
BENCHMARK(BM_UnloadDirect)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(3);

// The whole scene goes through the host's scene unload.
void BM_UnloadHost(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<HostWorld>();
        for (int i = 0; i < n; ++i)
            w->addBox(propAt(i), {1, 1, 1});
        w->physics().physicsStep(w->world, kStep);
        state.ResumeTiming();
        // Only the scene's removal is timed; tearing down the engine itself follows while paused.
        engine::clearScene(w->world);
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UnloadHost)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(3);

// 1,000 kinematic boxes of which the first 10 slide along x every step.
constexpr int kMovers = 10;
// Rows of 40, 3 apart: i = 41 lands at (3, 0.5, 3). The gap of 2 between unit boxes exceeds the
// largest slide of 0.99, so movers do not reach their neighbours.
btVector3 kinematicAt(int i) { return {3.0f * (i % 40), 0.5f, 3.0f * static_cast<float>(i / 40)}; }
constexpr int kKinematicSettle = 150;

void BM_KinematicDirect(benchmark::State& state) {
    DirectWorld w;
    std::vector<btRigidBody*> bodies;
    for (int i = 0; i < kCount; ++i)
        bodies.push_back(&w.addKinematicBox(kinematicAt(i)));
    // Carries on from settling into the timed loop, so timing begins at step 151 on both sides.
    int step = 0;
    auto advance = [&] {
        ++step;
        for (int i = 0; i < kMovers; ++i) {
            btTransform t = bodies[i]->getWorldTransform();
            // The offset is taken from the start position, so rounding does not build up: step 99
            // gives 0.99, and step 100 jumps back to 0.
            t.setOrigin(kinematicAt(i) + btVector3(0.01f * static_cast<float>(step % 100), 0, 0));
            bodies[i]->setWorldTransform(t);
            // The force flag is needed, as Bullet ignores a plain activate on static or kinematic
            // bodies.
            bodies[i]->activate(true);
        }
        w.world.stepSimulation(kStep, 0, kStep);
    };
    for (int i = 0; i < kKinematicSettle; ++i)
        advance();
    for (auto _ : state)
        advance();
}
BENCHMARK(BM_KinematicDirect)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps);

void BM_KinematicHost(benchmark::State& state) {
    HostWorld w;
    std::vector<host::Rigidbody*> bodies;
    for (int i = 0; i < kCount; ++i)
        bodies.push_back(&w.addKinematicBox(kinematicAt(i)));
    int step = 0;
    auto advance = [&] {
        ++step;
        for (int i = 0; i < kMovers; ++i) {
            const btVector3 p = kinematicAt(i) + btVector3(0.01f * static_cast<float>(step % 100), 0, 0);
            // Moves just the object's transform, as game code would; the physics step that follows
            // has to pick the change up, and that cost is part of the timing.
            bodies[i]->transform().setPosition({p.x(), p.y(), p.z()});
        }
        w.physics().physicsStep(w.world, kStep);
    };
    for (int i = 0; i < kKinematicSettle; ++i)
        advance();
    for (auto _ : state)
        advance();
}
BENCHMARK(BM_KinematicHost)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps);

} // namespace

BENCHMARK_MAIN();
