// The built-in "GamePlay" scene: its load to the first frame, beside Detour
// loading the same baked tiles (and Recast building them, the cost a bake
// saves), and one whole frame with 200 enemies walking the mesh, 30 traffic
// cars driving their loop and the walking robot.
#include "engine/content_reader.h"
#include "engine/engine.h"
#include "engine/navigation/nav_bake.h"
#include "flow/level_manager.h"
#include "host/navigation.h"
#include "host/world.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int kEnemies = 200;
constexpr int kCars = 30;
constexpr float kMovedAtLeast = 1; // metres in 2 s: a car that drives

engine::EngineOptions contentOptions() {
    engine::EngineOptions options;
    options.content = std::filesystem::path(TRIFORM_SOURCE_DIR) / "content";
    return options;
}

void GamePlayLoad(benchmark::State& state) {
    Level_manager::LevelNum = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<engine::Engine>(contentOptions());
        state.ResumeTiming();
        e->loadNow("GamePlay");
        e->step();
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    Level_manager::LevelNum = 0;
}

const engine::SceneEntry& gamePlay(const engine::Content& c) { return *c.findScene("GamePlay"); }

void DetourTileLoad(benchmark::State& state) {
    const auto content = engine::Content::open(*contentOptions().content);
    const std::filesystem::path file = engine::navBakePath(gamePlay(*content).file);
    for (auto _ : state) {
        const engine::NavBake bake = engine::readNavBake(file);
        engine::NavMeshPtr mesh = engine::makeTiledNavMesh(bake.grid);
        for (const engine::NavTile& t : bake.tiles)
            engine::putNavTile(*mesh, t.x, t.z, t.data);
        benchmark::DoNotOptimize(mesh.get());
    }
}

void RecastBuild(benchmark::State& state) {
    const auto content = engine::Content::open(*contentOptions().content);
    const auto scene =
        engine::parseScene(engine::readContentFile(*contentOptions().content, gamePlay(*content).file),
                           "GamePlay", content->sceneContext());
    const std::vector<engine::NavBox> boxes = engine::sceneNavBoxes(*scene);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::buildNavMesh(boxes, host::NavMeshBuildSettings{}));
}

// The traffic loop's corners, in driving order.
constexpr std::array<host::Vec3, 4> kLoop{host::Vec3{60, 0, 60}, host::Vec3{-60, 0, 60},
                                          host::Vec3{-60, 0, -60}, host::Vec3{60, 0, -60}};

void GamePlayFrame(benchmark::State& state) {
    Level_manager::LevelNum = 1;
    engine::Engine e(contentOptions());
    e.loadNow("GamePlay");
    host::World& w = e.world();
    const host::GameObject& enemy = *w.findPath("Templates/Enemy");
    int enemies = 0;
    for (host::GameObject* r : w.roots())
        enemies += r->compareTag("Enemy") ? 1 : 0;
    for (int i = enemies; i < kEnemies; ++i) {
        const float x = static_cast<float>(i % 20) * 5.0f - 50.0f,
                    z = static_cast<float>(i / 20) * 5.0f - 25.0f;
        w.instantiate(enemy, {x, 0, z}, host::Quat::identity()).setActive(true);
    }
    // The extra cars spread along the loop, each heading for the corner
    // ahead; the corners' triggers send them on round.
    const host::GameObject& car = *w.findPath("Traffic Car 1");
    std::vector<host::GameObject*> cars;
    for (host::GameObject* r : w.roots())
        if (r->compareTag("TrafficCar")) cars.push_back(r);
    const int placed = static_cast<int>(cars.size());
    for (int i = placed; i < kCars; ++i) {
        const float along =
            480.0f * static_cast<float>(i - placed + 1) / static_cast<float>(kCars - placed + 1);
        const int side = static_cast<int>(along / 120) % 4;
        const host::Vec3 from = kLoop[side], to = kLoop[(side + 1) % 4];
        const host::Vec3 at = from + (to - from) * ((along - 120.0f * static_cast<float>(side)) / 120);
        host::GameObject& c = w.instantiate(car, at, host::Quat::identity());
        c.getComponent<host::NavMeshAgent>()->setDestination(to);
        cars.push_back(&c);
    }
    std::vector<host::Vec3> before;
    for (host::GameObject* c : cars)
        before.push_back(c->transform().position());
    w.input().setAxis("VerticalJoystick", 1);
    e.step(120);
    int moving = 0;
    for (size_t i = 0; i < cars.size(); ++i)
        moving += host::distance(cars[i]->transform().position(), before[i]) >= kMovedAtLeast ? 1 : 0;
    state.counters["cars"] = static_cast<double>(cars.size());
    state.counters["moving_cars"] = moving;
    if (moving != kCars) state.SkipWithError("not every traffic car drives");
    for (auto _ : state)
        e.step();
    Level_manager::LevelNum = 0;
}

} // namespace

BENCHMARK(GamePlayLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(DetourTileLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(RecastBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GamePlayFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
