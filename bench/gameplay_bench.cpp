// One whole "GamePlay" frame of the built-in content: 200 enemies walking on
// the navigation mesh, 30 traffic cars on their loop and the walking robot.
#include "engine/engine.h"
#include "flow/level_manager.h"
#include "host/world.h"

#include <benchmark/benchmark.h>

namespace {

void GamePlayFrame(benchmark::State& state) {
    Level_manager::LevelNum = 1;
    engine::EngineOptions options;
    options.content = std::filesystem::path(TRIFORM_SOURCE_DIR) / "content";
    engine::Engine e(options);
    e.loadNow("GamePlay");
    host::World& w = e.world();
    const host::GameObject& enemy = *w.findPath("Templates/Enemy");
    int enemies = 0;
    for (host::GameObject* r : w.roots())
        enemies += r->compareTag("Enemy") ? 1 : 0;
    for (int i = enemies; i < 200; ++i) {
        const float x = static_cast<float>(i % 20) * 5.0f - 50.0f,
                    z = static_cast<float>(i / 20) * 5.0f - 25.0f;
        w.instantiate(enemy, {x, 0, z}, host::Quat::identity()).setActive(true);
    }
    const host::GameObject& car = *w.findPath("Traffic Car 1");
    for (int i = 3; i < 30; ++i)
        w.instantiate(car, {60.0f - static_cast<float>(i) * 4.0f, 0, 60.0f}, host::Quat::identity());
    w.input().setAxis("VerticalJoystick", 1);
    e.step(30);
    for (auto _ : state)
        e.step();
    Level_manager::LevelNum = 0;
}

} // namespace

BENCHMARK(GamePlayFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
