// The cost of the keyboard hero in a physics step: one frame at 50 frames a
// second (one physics step, then the animation pass with root motion) of 100
// copies of the park's hero walking in circles in Base mode on the park's
// ground. Beside it the same frame with the heroes' controllers removed (the
// heroes stand, their animators still play), and with controllers and
// animators removed (bodies and capsules only). The Ragdoll cases keep the
// skeleton's eleven riding bodies per hero; the others take them out, so the
// controller's own share is not buried under 1,100 moving trigger bodies.
#include "engine/engine.h"
#include "hero/hero_ctrl.h"
#include "host/animation.h"
#include "host/input.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

namespace {

constexpr int kHeroes = 100;
constexpr int kSettle = 100;
constexpr int kTimedSteps = 200;

enum class Keep { Everything, NoController, BodiesOnly };

engine::EngineOptions options() {
    engine::EngineOptions o;
    o.content = std::filesystem::path(TRIFORM_SOURCE_DIR) / "content";
    o.settings = ":memory:";
    return o;
}

void build(engine::Engine& e, Keep keep, bool ragdoll) {
    e.loadNow("Hero Park");
    host::World& world = e.world();
    world.time().setTargetFrameRate(50);
    host::GameObject& first = *world.findPath("Hero");
    // A grid of ten by ten, behind the park's start, three units apart.
    for (int i = 1; i < kHeroes; ++i)
        world.instantiate(
            first, {3.0f * static_cast<float>(i % 10) - 13.5f, 0, -13.0f - 3.0f * static_cast<float>(i / 10)},
            host::Quat::identity());
    first.transform().setPosition({-13.5f, 0, -13});
    for (host::GameObject* o : world.roots()) {
        if (o->name() != "Hero") continue;
        if (!ragdoll)
            for (host::Rigidbody* b : o->getComponentsInChildren<host::Rigidbody>())
                if (b->gameObject().name() != "Hero") {
                    world.destroy(*b);
                    world.destroy(*b->gameObject().getComponent<host::Collider>());
                }
        if (keep != Keep::Everything) world.destroy(*o->getComponent<HeroCtrl>());
        if (keep == Keep::BodiesOnly) world.destroy(*o->getComponent<host::Animator>());
    }
    world.input().setAxis("Vertical", 1);
    world.input().setAxis("Mouse X", 0.3f);
}

void BM_Heroes(benchmark::State& state, Keep keep, bool ragdoll) {
    engine::Engine e{options()};
    build(e, keep, ragdoll);
    e.step(kSettle);
    for (auto _ : state)
        e.step(1);
    if (keep == Keep::Everything) {
        int walking = 0;
        for (host::GameObject* o : e.world().roots())
            if (auto* h = o->getComponent<HeroCtrl>(); h && h->baseState == BaseState::Base && h->Grounded())
                ++walking;
        if (walking != kHeroes) throw std::runtime_error("not every hero walks in Base");
        state.counters["walking"] = walking;
    }
}

void BM_StepHeroes(benchmark::State& state) { BM_Heroes(state, Keep::Everything, false); }
void BM_StepHeroesWithoutControllers(benchmark::State& state) { BM_Heroes(state, Keep::NoController, false); }
void BM_StepHeroBodiesOnly(benchmark::State& state) { BM_Heroes(state, Keep::BodiesOnly, false); }
void BM_StepRagdollHeroes(benchmark::State& state) { BM_Heroes(state, Keep::Everything, true); }
void BM_StepRagdollHeroesWithoutControllers(benchmark::State& state) {
    BM_Heroes(state, Keep::NoController, true);
}
void BM_StepRagdollHeroBodiesOnly(benchmark::State& state) { BM_Heroes(state, Keep::BodiesOnly, true); }

BENCHMARK(BM_StepHeroes)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps)->Repetitions(5);
BENCHMARK(BM_StepHeroesWithoutControllers)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTimedSteps)
    ->Repetitions(5);
BENCHMARK(BM_StepHeroBodiesOnly)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps)->Repetitions(5);
BENCHMARK(BM_StepRagdollHeroes)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps)->Repetitions(5);
BENCHMARK(BM_StepRagdollHeroesWithoutControllers)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTimedSteps)
    ->Repetitions(5);
BENCHMARK(BM_StepRagdollHeroBodiesOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kTimedSteps)
    ->Repetitions(5);

} // namespace

BENCHMARK_MAIN();
