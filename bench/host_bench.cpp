// The host's own cost: hook dispatch beside a bare virtual-call loop over the
// same components, routine resumes, delayed calls, and a 10,000-object scene load.
#include "engine/engine.h"
#include "engine/content/scene_parser.h"
#include "host/reflect.h"
#include "host/world.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times work per frame and per load on engines filled with 10,000 objects or routines, or with a
// growing queue of waiting calls. A benchmark builds its own engine and does its setup before the
// timed loop, so only the loop body counts. The item totals then turn frame times into a rate per
// update, resume, call or loaded object. The component types are registered by macro after the
// anonymous namespace closes.
class Spinner : public host::Component {
public:
    float angle = 0;
    void update() override { angle += 1.0f; }
};

class Sleeper : public host::Component {
public:
    long resumes = 0;
    // Loops without end: a routine parks at nextFrame and adds one to the shared count when
    // resumed.
    host::Routine run() {
        while (true) {
            co_await host::nextFrame();
            ++resumes;
        }
    }
};

constexpr int kObjects = 10000;

struct SpinWorld {
    engine::Engine engine{engine::EngineOptions{}};
    // Plain pointers into the engine's world, valid while engine lives.
    std::vector<host::Component*> components;
    SpinWorld() {
        for (int i = 0; i < kObjects; ++i)
            components.push_back(engine.world().createObject("o").addComponent<Spinner>());
        // One untimed step, so work done just on the first frame stays out of both loops.
        engine.step();
    }
};

void HookDispatchFrame(benchmark::State& state) {
    SpinWorld w;
    for (auto _ : state)
        w.engine.step();
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void BareVirtualLoop(benchmark::State& state) {
    SpinWorld w;
    for (auto _ : state)
        for (host::Component* c : w.components)
            c->update();
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void RoutineResume(benchmark::State& state) {
    engine::Engine e{engine::EngineOptions{}};
    auto* s = e.world().createObject("s").addComponent<Sleeper>();
    // Many routines run on one component, so object count does not blur the resume cost.
    for (int i = 0; i < kObjects; ++i)
        s->startRoutine(s->run());
    for (auto _ : state)
        e.step();
    state.SetItemsProcessed(state.iterations() * kObjects);
}

std::string bigScene() {
    std::string s = R"({"name": "big", "objects": [)";
    for (int i = 0; i < kObjects; ++i) {
        // The comma goes before each object but the first, as JSON allows no trailing one.
        if (i) s += ",";
        s += R"({"name": "o)" + std::to_string(i) +
             R"(", "position": [1, 2, 3], "components": [{"type": "Text", "text": "hi"}]})";
    }
    return s + "]}";
}

class Ticker : public host::Component {
public:
    long ticks = 0;
    void tick() { ++ticks; }
    // The string here must match the one passed to invoke.
    static void reflect(host::TypeBuilder<Ticker>& t) { t.op("tick", &Ticker::tick); }
};

// A hundred delayed calls due each frame among range(0) that wait far ahead.
void DelayedCallsDue(benchmark::State& state) {
    engine::Engine e{engine::EngineOptions{}};
    auto* t = e.world().createObject("t").addComponent<Ticker>();
    for (long i = 0; i < state.range(0); ++i)
        t->invoke("tick", 1e6f);
    for (auto _ : state) {
        // Queued inside the timed loop, so the result covers scheduling as well as firing.
        for (int i = 0; i < 100; ++i)
            t->invoke("tick", 0);
        e.step();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

void LoadTenThousandObjects(benchmark::State& state) {
    const std::string text = bigScene();
    engine::Engine e{engine::EngineOptions{}};
    for (auto _ : state)
        e.loadJson(text);
    state.SetItemsProcessed(state.iterations() * kObjects);
}

} // namespace

TRIFORM_COMPONENT(Spinner)
TRIFORM_COMPONENT(Sleeper)
TRIFORM_COMPONENT(Ticker)

BENCHMARK(HookDispatchFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareVirtualLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(RoutineResume)->Unit(benchmark::kMicrosecond);
// Due calls stay at 100, so growth across sizes comes from the waiting ones.
BENCHMARK(DelayedCallsDue)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadTenThousandObjects)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
