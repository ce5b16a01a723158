// Armed NPCs through the host: 200 patrolling NPCs of two hostile factions in
// lanes split by walls, so every poll runs the closest-target query and a
// sight cast that the wall blocks, beside the same crowd walking with AI
// disabled; and the registry's closest-target query alone as the number of
// registered NPCs grows, on its grid and as one scan.
#include "engine/engine.h"
#include "host/navigation.h"
#include "host/physics.h"
#include "host/world.h"
#include "kits/shooter_rig/first_person_controller.h"
#include "kits/shooter_npc/npc_attack.h"
#include "kits/shooter_npc/npc_health.h"
#include "kits/shooter_npc/npc_registry.h"
#include "kits/shooter_npc/waypoint_group.h"
#include "npc/ai.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using host::Vec3;

constexpr int kLanes = 10;
constexpr float kLaneGap = 8;
constexpr float kLaneLength = 100;

struct Outpost {
    engine::Engine engine{engine::EngineOptions{}};
    std::vector<AI*> npcs;

    explicit Outpost(int count, bool aiEnabled) {
        host::World& w = engine.world();
        host::GameObject& ground = w.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<host::NavMeshSurface>()->size = {kLaneLength + 20, 1, kLanes * kLaneGap + 20};
        ground.addComponent<host::BoxCollider>()->size = {kLaneLength + 20, 1, kLanes * kLaneGap + 20};
        const float z0 = -kLanes * kLaneGap / 2;
        for (int lane = 0; lane + 1 < kLanes; ++lane) {
            host::GameObject& wall = w.createObject("Wall");
            wall.transform().setPosition({0, 1.5f, z0 + (lane + 0.5f) * kLaneGap});
            wall.addComponent<host::BoxCollider>()->size = {kLaneLength + 20, 3, 0.4f};
            wall.addComponent<host::NavMeshObstacle>()->size = {kLaneLength + 20, 3, 0.4f};
        }
        w.createObject("NPC Manager").addComponent<NpcRegistry>();

        host::GameObject& player = w.createObject("Player");
        player.setActive(false);
        player.transform().setPosition({0, 0, 500});
        player.addComponent<host::CapsuleCollider>()->height = 2;
        FirstPersonController* walker = player.addComponent<FirstPersonController>();
        player.setActive(true);

        const int perLane = (count + kLanes - 1) / kLanes;
        for (int i = 0; i < count; ++i) {
            const int lane = i % kLanes;
            const float x = -kLaneLength / 2 + 5 + (i / kLanes) * (kLaneLength - 10) / perLane;
            const float z = z0 + lane * kLaneGap;
            host::GameObject& route = w.createObject("Route" + std::to_string(i));
            WaypointGroup& group = *route.addComponent<WaypointGroup>();
            for (const float dx : {0.0f, 12.0f}) {
                host::GameObject& wp = w.createObject("WP", &route.transform());
                wp.transform().setPosition({x + dx, 0, z});
                group.wayPoints.emplace_back(&wp.transform());
            }
            host::GameObject& o = w.createObject("NPC" + std::to_string(i));
            o.setActive(false);
            o.setLayer(13);
            o.transform().setPosition({x, 0, z});
            host::NavMeshAgent* agent = o.addComponent<host::NavMeshAgent>();
            agent->radius = 0.4f;
            o.addComponent<host::CapsuleCollider>()->center = {0, 1, 0};
            o.addComponent<NpcHealth>();
            o.addComponent<NpcAttack>();
            AI& ai = *o.addComponent<AI>();
            ai.playerObj = &player;
            ai.FPSWalker = walker;
            ai.factionNum = lane % 2 ? 2 : 3;
            ai.waypointGroup = &group;
            ai.walkSpeed = 1.5f;
            ai.eyeHeight = 1.6f;
            ai.setEnabled(aiEnabled);
            o.setActive(true);
            if (!aiEnabled) {
                agent->speed = ai.walkSpeed;
                agent->setDestination({x + 12, 0, z});
            }
            npcs.push_back(&ai);
        }
        // Past the spawn and the first second of perception.
        engine.step(150);
    }
};

void patrollingCrowd(benchmark::State& state, bool aiEnabled) {
    Outpost outpost(static_cast<int>(state.range(0)), aiEnabled);
    // The NPCs spawned together, so they poll on the same frame: the worst frame holds every poll.
    std::vector<double> frames;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        outpost.engine.step();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
    }
    // A poll comes every 18 frames at 60 per second: the slowest eighteenth of the frames are the poll
    // frames.
    std::sort(frames.begin(), frames.end(), std::greater<>());
    const size_t polls = std::max<size_t>(1, frames.size() / 18);
    double sum = 0;
    for (size_t i = 0; i < polls; ++i)
        sum += frames[i];
    state.counters["poll_frame_ms"] = sum / static_cast<double>(polls);
    state.counters["worst_frame_ms"] = frames.front();
    int engaged = 0;
    for (const AI* ai : outpost.npcs)
        engaged += ai->target ? 1 : 0;
    state.counters["with_target"] = engaged;
}

void BM_PatrollingNpcs(benchmark::State& state) { patrollingCrowd(state, true); }
void BM_SameCrowdAiDisabled(benchmark::State& state) { patrollingCrowd(state, false); }
BENCHMARK(BM_PatrollingNpcs)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SameCrowdAiDisabled)->Arg(200)->Unit(benchmark::kMillisecond);

// The query alone: registered NPCs spread over a square that keeps their density, asked with the default
// engagement range. A cell as large as the world turns the grid into one scan of the list.
void closestTarget(benchmark::State& state, bool scan) {
    engine::Engine e{engine::EngineOptions{}};
    host::World& w = e.world();
    NpcRegistry& registry = *w.createObject("NPC Manager").addComponent<NpcRegistry>();
    if (scan) registry.cellSize = 1e9f;
    const int count = static_cast<int>(state.range(0));
    const float side = 10 * std::sqrt(static_cast<float>(count));
    host::Random& random = w.random();
    std::vector<AI*> npcs;
    for (int i = 0; i < count; ++i) {
        host::GameObject& o = w.createObject("NPC");
        o.setActive(false);
        o.transform().setPosition({random.range(-side / 2, side / 2), 0, random.range(-side / 2, side / 2)});
        AI& ai = *o.addComponent<AI>();
        ai.factionNum = random.range(1, 4);
        registry.add(ai);
        npcs.push_back(&ai);
    }
    e.step();
    size_t next = 0;
    for (auto _ : state) {
        AI& asker = *npcs[next];
        next = (next + 1) % npcs.size();
        registry.findClosestTarget(asker.gameObject(), asker, asker.transform().position(), 30,
                                   asker.factionNum);
        benchmark::DoNotOptimize(asker.target.handle());
    }
}

void BM_ClosestTargetGrid(benchmark::State& state) { closestTarget(state, false); }
void BM_ClosestTargetScan(benchmark::State& state) { closestTarget(state, true); }
BENCHMARK(BM_ClosestTargetGrid)->Arg(100)->Arg(1000)->Arg(4000);
BENCHMARK(BM_ClosestTargetScan)->Arg(100)->Arg(1000)->Arg(4000);

} // namespace

BENCHMARK_MAIN();
