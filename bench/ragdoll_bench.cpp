// A ragdoll of 11 bodies and 10 joints falling 20 units and landing, beside
// the same 11 bodies loose: the difference is what the joints cost (their
// rows in the solver, and putting parts back on their joints after a step).
#include "../tests/physics/ragdoll_builder.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kStep = 0.02f;
// The fall takes 2 s, the landing and settling the rest.
constexpr int kSteps = 200;

struct Scene {
    engine::Engine e{engine::EngineOptions{}};
    host::World& world = e.world();
    explicit Scene(bool joints) {
        host::GameObject& ground = world.createObject("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<host::BoxCollider>()->size = {40, 1, 40};
        world.physics().ignoreLayerCollision(8, 8);
        ragdoll::build(world, {0, 20, 0}, 8, host::Quat::euler(70, 20, 10), joints);
    }
    void step() { engine::PhysicsWorld::of(world).physicsStep(world, kStep); }
};

// Arg: 1 with joints, 0 loose.
void BM_RagdollFall(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(state.range(0) != 0);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            scene->step();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["us/step"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSteps * 1e-6,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RagdollFall)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
