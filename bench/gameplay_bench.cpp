// The built-in "GamePlay" scene: its load to the first frame, beside Detour
// loading the same baked tiles (and Recast building them, the cost a bake
// saves), and one whole frame with 200 simple enemies chasing or engaging the
// player, 64 bullets in flight, 30 traffic cars driving their loop and the
// walking robot.
#include "combat/enemy_ai.h"
#include "engine/content/content_reader.h"
#include "engine/engine.h"
#include "engine/navigation/nav_bake.h"
#include "flow/level_manager.h"
#include "host/navigation.h"
#include "host/world.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kEnemies = 200;
constexpr int kEngaging = 20;
constexpr int kBullets = 64;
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
        const engine::NavBake bake = engine::readNavBake(content->root(), file);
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
    // The soldiers: a few around the player's start, inside their detection
    // volumes, the rest spread over the field chasing it.
    const host::GameObject& soldier = *w.findPath("Soldier 1");
    const host::Vec3 start = w.findPath("Player")->transform().position();
    std::vector<host::GameObject*> soldiers{w.findPath("Soldier 1")};
    for (int i = 1; i < kEnemies; ++i) {
        const float a = static_cast<float>(i) * 0.7f;
        const host::Vec3 at = i < kEngaging ? start + host::Vec3{std::cos(a) * 1.5f, 0, std::sin(a) * 1.5f}
                                            : host::Vec3{static_cast<float>(i % 20) * 5.0f - 50.0f, 0,
                                                         static_cast<float>(i / 20) * 5.0f + 15.0f};
        soldiers.push_back(&w.instantiate(soldier, at, host::Quat::identity()));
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
    // The bullets fly across the field from its edge, through the soldiers.
    const host::GameObject& bullet = *w.findPath("Bullet Pool/Bullet 0");
    struct Shot {
        host::GameObject* bullet;
        host::Vec3 from;
    };
    std::vector<Shot> shots;
    for (int i = 0; i < kBullets; ++i) {
        const host::Vec3 from{static_cast<float>(i) * 1.5f - 48.0f, 1.2f, -10.0f};
        host::GameObject& b = w.instantiate(bullet, from, host::Quat::identity());
        b.setActive(true);
        shots.push_back({&b, from});
    }
    e.step();
    int engaging = 0, chasing = 0, flying = 0;
    for (host::GameObject* s : soldiers) {
        const bool in = s->transform().find("Detection")->gameObject().getComponent<EnemyAi>()->EnemyInRange;
        engaging += in ? 1 : 0;
        chasing += !in && s->transform().find("Chase")->gameObject().activeSelf() ? 1 : 0;
    }
    for (const Shot& s : shots)
        flying += s.bullet->activeSelf() ? 1 : 0;
    state.counters["enemies_engaging"] = engaging;
    state.counters["enemies_chasing"] = chasing;
    state.counters["bullets_flying"] = flying;
    if (engaging + chasing != kEnemies || engaging == 0 || flying != kBullets)
        state.SkipWithError("the frame does not hold what it measures");
    for (auto _ : state) {
        e.step();
        state.PauseTiming();
        // A bullet that timed out or hit is fired again from its place.
        for (const Shot& s : shots)
            if (!s.bullet->activeSelf() || s.bullet->transform().position().z > 100) {
                s.bullet->transform().setPosition(s.from);
                s.bullet->setActive(true);
            }
        state.ResumeTiming();
    }
    Level_manager::LevelNum = 0;
}

} // namespace

BENCHMARK(GamePlayLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(DetourTileLoad)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(RecastBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GamePlayFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
