// One input frame over many configured axes: it should grow linearly with
// their number (Google Benchmark fits the complexity).
#include "host/input.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void InputFrame(benchmark::State& state) {
    host::InputConfig config;
    for (int i = 0; i < state.range(0); ++i) {
        host::AxisConfig a;
        a.name = "Axis " + std::to_string(i);
        a.positive = host::Key::D;
        a.negative = host::Key::A;
        config.axes.push_back(a);
    }
    host::Input input;
    input.configure(config);
    input.keyDown(host::Key::D);
    input.setAxis("Axis 7", 0.5f);
    for (auto _ : state) {
        input.beginFrame(1.0f / 60);
        benchmark::DoNotOptimize(input.getAxis("Axis 0"));
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(InputFrame)->RangeMultiplier(4)->Range(16, 16384)->Complexity();

BENCHMARK_MAIN();
