// The cost of a driven car in a physics step: one frame (one physics step at
// 50 frames per second) of 1,000 bodies settling on a floor, with and without
// a car circling beside them under held arrow keys. The same frame with the
// floor alone and with the car alone gives the car's own share on a machine
// too busy to tell the first two apart.
#include "engine/engine.h"
#include "host/input.h"
#include "host/physics.h"
#include "kits/car/car_controller.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

constexpr int kBodies = 1000;
// Frames run before timing, so both sides are timed on a settled pile and a car at speed.
constexpr int kSettle = 150;
constexpr int kTimedSteps = 200;

void build(engine::Engine& e, int bodies, bool withCar) {
    e.loadJson(std::string(R"({"name": "bench", "objects": [
        {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [100, 1, 100]}]})") +
               (withCar ? R"(,
        {"name": "Car", "position": [-25, 1.2, -25], "components": [
            {"type": "Rigidbody", "mass": 1000}, {"type": "BoxCollider", "size": [2, 1, 4]},
            {"type": "CarController", "wheels": ["Car/FL", "Car/FR", "Car/RL", "Car/RR"]}],
         "children": [{"name": "FL", "position": [-0.9, -0.3, 1.4]}, {"name": "FR", "position": [0.9, -0.3, 1.4]},
                      {"name": "RL", "position": [-0.9, -0.3, -1.4]}, {"name": "RR", "position": [0.9, -0.3, -1.4]}]})"
                        : "") +
               "]}");
    host::World& world = e.world();
    world.time().setTargetFrameRate(50);
    for (int i = 0; i < bodies; ++i) {
        host::GameObject& o = world.createObject("ball");
        o.transform().setPosition({1.5f * (i % 10), 1 + 1.5f * (i / 100 % 10), 1.5f * (i / 10 % 10)});
        o.addComponent<host::SphereCollider>();
        o.addComponent<host::Rigidbody>();
    }
    if (withCar) {
        world.input().keyDown(host::Key::UpArrow);
        world.input().keyDown(host::Key::LeftArrow);
    }
}

void BM_Step(benchmark::State& state, int bodies, bool withCar) {
    engine::Engine e{engine::EngineOptions{}};
    build(e, bodies, withCar);
    e.step(kSettle);
    for (auto _ : state)
        e.step(1);
    if (withCar) {
        const auto* car = e.world().findPath("Car")->getComponent<CarController>();
        if (car->speed() < 5) throw std::runtime_error("the car is not driving");
        state.counters["carSpeed"] = car->speed();
    }
}

void BM_StepBodies(benchmark::State& state) { BM_Step(state, kBodies, false); }
void BM_StepBodiesAndCar(benchmark::State& state) { BM_Step(state, kBodies, true); }
void BM_StepFloor(benchmark::State& state) { BM_Step(state, 0, false); }
void BM_StepCar(benchmark::State& state) { BM_Step(state, 0, true); }

BENCHMARK(BM_StepBodies)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps)->Repetitions(5);
BENCHMARK(BM_StepBodiesAndCar)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps)->Repetitions(5);
BENCHMARK(BM_StepFloor)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps)->Repetitions(5);
BENCHMARK(BM_StepCar)->Unit(benchmark::kMicrosecond)->Iterations(kTimedSteps)->Repetitions(5);

} // namespace

BENCHMARK_MAIN();
