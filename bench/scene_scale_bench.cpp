// Costs that must grow no faster than the work: loading a scene of N static
// props (10k, 30k, 100k; the exponent is fitted from the timings) against
// Bullet taking the same boxes directly (its own broadphase, in grid order and
// shuffled, and the host's batching one), and reading the densest document the
// content file cap lets through (a 32 MiB array of zeros), with its peak
// memory.
#include "engine/content/json.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/world/world_ops.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRow = 300; // props in a row of the grid

btVector3 propAt(int i) { return {2.0f * (i % kRow), 0.5f, 2.0f * static_cast<float>(i / kRow)}; }

// A scene of `n` one-metre boxes on a grid, in grid order, static but for
// every `bodyEvery`th, which rides a kinematic body.
std::string propScene(int n, int bodyEvery = 0) {
    std::string text = "{\"name\": \"Props\", \"objects\": [";
    for (int i = 0; i < n; ++i) {
        const btVector3 at = propAt(i);
        if (i) text += ',';
        text += "{\"name\": \"Prop " + std::to_string(i) + "\", \"static\": true, \"position\": [" +
                std::to_string(at.x()) + ", 0.5, " + std::to_string(at.z()) +
                "], \"components\": [{\"type\": \"BoxCollider\", \"size\": [1, 1, 1]}";
        if (bodyEvery && i % bodyEvery == 0) text += ", {\"type\": \"Rigidbody\", \"isKinematic\": true}";
        text += "]}";
    }
    return text + "]}";
}

// Steps after the load: Bullet moves proxies left unmoved for two steps into
// its tree of fixed ones in the third.
constexpr int kFirstSteps = 3;

// 10k, 30k and 100k props, the exponent fitted from the timings.
void propCounts(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Arg(10'000)->Arg(30'000)->Arg(100'000)->Complexity(benchmark::oAuto);
}

// Bullet given the boxes by hand, set up as the host sets up static colliders
// (asleep, their bounds never refreshed), then the first steps.
template <class Broadphase> void addBoxesDirect(benchmark::State& state, bool shuffled) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    if (shuffled) std::shuffle(order.begin(), order.end(), std::mt19937(1));
    for (auto _ : state) {
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher(&config);
        Broadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
        world.setForceUpdateAllAabbs(false);
        btBoxShape shape({0.5f, 0.5f, 0.5f});
        std::vector<btCollisionObject> objects(n);
        for (const int i : order) {
            objects[i].setCollisionShape(&shape);
            objects[i].setWorldTransform(btTransform(btQuaternion::getIdentity(), propAt(i)));
            objects[i].setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            objects[i].setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(&objects[i]);
        }
        for (int step = 0; step < kFirstSteps; ++step)
            world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
        for (auto& o : objects)
            world.removeCollisionObject(&o);
    }
    state.SetComplexityN(n);
}

void BM_StaticBoxesDirectGridOrder(benchmark::State& state) {
    addBoxesDirect<btDbvtBroadphase>(state, false);
}
BENCHMARK(BM_StaticBoxesDirectGridOrder)->Apply(propCounts);

void BM_StaticBoxesDirectShuffled(benchmark::State& state) { addBoxesDirect<btDbvtBroadphase>(state, true); }
BENCHMARK(BM_StaticBoxesDirectShuffled)->Apply(propCounts);

// The same boxes in grid order through the host's broadphase, which batches them.
void BM_StaticBoxesDirectBatched(benchmark::State& state) {
    addBoxesDirect<engine::StaticBatchBroadphase>(state, false);
}
BENCHMARK(BM_StaticBoxesDirectBatched)->Apply(propCounts);

// The host's whole load: parse, check, build the objects, add the colliders,
// the first physics steps.
void loadProps(benchmark::State& state, int bodyEvery) {
    const int n = static_cast<int>(state.range(0));
    const std::string text = propScene(n, bodyEvery);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>(engine::EngineOptions{});
        state.ResumeTiming();
        engine->loadJson(text);
        for (int step = 0; step < kFirstSteps; ++step)
            engine::PhysicsWorld::of(engine->world()).physicsStep(engine->world(), 1.0f / 60);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}

void BM_PropSceneLoadHost(benchmark::State& state) { loadProps(state, 0); }
BENCHMARK(BM_PropSceneLoadHost)->Apply(propCounts);

// The same with a body on every 50th prop: the bodies' proxies come between
// the static ones.
void BM_PropSceneWithBodiesLoadHost(benchmark::State& state) { loadProps(state, 50); }
BENCHMARK(BM_PropSceneWithBodiesLoadHost)->Apply(propCounts);

// Just the JSON reader on the same scene text.
void BM_PropSceneJson(benchmark::State& state) {
    const std::string text = propScene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::json::parse(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PropSceneJson)->Apply(propCounts);

// The densest document under the 32 MiB cap: "[0,0,...]". The peak resident
// memory of the whole process is reported beside the time, so run it alone:
// --benchmark_filter=Zeros.
void BM_ZerosArray32MiB(benchmark::State& state) {
    constexpr size_t kBytes = 32u << 20;
    std::string text = "[0";
    text.reserve(kBytes);
    while (text.size() + 3 <= kBytes)
        text += ",0";
    text += ']';
    size_t values = 0;
    for (auto _ : state) {
        const engine::json::Document doc = engine::json::parse(text);
        values = doc.items().size() + 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["values"] = static_cast<double>(values);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_ZerosArray32MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
