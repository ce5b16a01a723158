// A 200-agent crowd frame through the host, beside the same crowd driven
// by Detour directly on the same mesh. Agents walk back and forth between
// the two sides of a field of pillars, so the crowd keeps planning and
// steering for as long as the benchmark runs.
#include "engine/engine.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "host/navigation.h"
#include "host/world.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using host::Vec3;

constexpr int kAgents = 200;
constexpr float kField = 60; // side of the square ground
constexpr float kDt = 1.0f / 60;
constexpr float kArrived = 1;

struct Box {
    Vec3 center, size;
    bool walkable;
};

std::vector<Box> layout() {
    std::vector<Box> boxes{{{0, -0.5f, 0}, {kField, 1, kField}, true}};
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j)
            boxes.push_back({{i * 8.0f, 1, j * 8.0f}, {2, 2, 2}, false});
    return boxes;
}

// Each agent walks between a start on one side and a mirror goal on the other.
Vec3 start(int i) { return {-20 + (i % 20) * 2.0f, 0, -26.0f + (i / 20) * 0.8f}; }
Vec3 goal(int i) { return {20 - (i % 20) * 2.0f, 0, 26.0f - (i / 20) * 0.8f}; }

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct HostCrowd {
    engine::Engine engine{engine::EngineOptions{}};
    std::vector<host::NavMeshAgent*> agents;
    std::vector<bool> outbound;

    HostCrowd() {
        host::World& w = engine.world();
        for (const Box& b : layout()) {
            host::GameObject& o = w.createObject(b.walkable ? "ground" : "pillar");
            o.transform().setPosition(b.center);
            if (b.walkable)
                o.addComponent<host::NavMeshSurface>()->size = b.size;
            else
                o.addComponent<host::NavMeshObstacle>()->size = b.size;
        }
        for (int i = 0; i < kAgents; ++i) {
            host::GameObject& o = w.createObject("agent" + std::to_string(i));
            o.transform().setPosition(start(i));
            agents.push_back(o.addComponent<host::NavMeshAgent>());
            agents.back()->setDestination(goal(i));
            outbound.push_back(true);
        }
        engine.step();
    }

    void frame() {
        for (int i = 0; i < kAgents; ++i) {
            const Vec3 target = outbound[i] ? goal(i) : start(i);
            if (flat(agents[i]->transform().position(), target) < kArrived) {
                outbound[i] = !outbound[i];
                agents[i]->setDestination(outbound[i] ? goal(i) : start(i));
            }
        }
        engine.step();
    }
};

struct DirectCrowd {
    engine::NavMeshPtr mesh;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    dtQueryFilter filter;
    std::vector<int> ids;
    std::vector<bool> outbound;

    DirectCrowd() {
        std::vector<engine::NavBox> boxes;
        for (const Box& b : layout()) {
            engine::NavBox box;
            box.walkable = b.walkable;
            for (int i = 0; i < 8; ++i) {
                const Vec3 h = b.size * 0.5f;
                box.corners[i] = b.center + Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
            }
            boxes.push_back(box);
        }
        mesh = engine::buildNavMesh(boxes, host::NavMeshBuildSettings{});
        query->init(mesh.get(), 2048);
        crowd->init(256, 1, mesh.get());
        dtCrowdAgentParams p{};
        p.radius = 0.5f;
        p.height = 2;
        p.maxAcceleration = 8;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = 6;
        p.pathOptimizationRange = 15;
        p.separationWeight = 2;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        for (int i = 0; i < kAgents; ++i) {
            const Vec3 at = start(i);
            ids.push_back(crowd->addAgent(&at.x, &p));
            target(i, goal(i));
            outbound.push_back(true);
        }
        crowd->update(kDt, nullptr);
    }
    ~DirectCrowd() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }

    void target(int i, Vec3 to) {
        const float reach[3] = {4, 4, 4};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&to.x, reach, &filter, &ref, nearest);
        crowd->requestMoveTarget(ids[i], ref, nearest);
    }

    void frame() {
        for (int i = 0; i < kAgents; ++i) {
            const float* p = crowd->getAgent(ids[i])->npos;
            const Vec3 to = outbound[i] ? goal(i) : start(i);
            if (flat({p[0], p[1], p[2]}, to) < kArrived) {
                outbound[i] = !outbound[i];
                target(i, outbound[i] ? goal(i) : start(i));
            }
        }
        crowd->update(kDt, nullptr);
    }
};

void HostCrowdFrame(benchmark::State& state) {
    HostCrowd c;
    for (auto _ : state)
        c.frame();
    state.SetItemsProcessed(state.iterations() * kAgents);
}

void DetourCrowdFrame(benchmark::State& state) {
    DirectCrowd c;
    for (auto _ : state)
        c.frame();
    state.SetItemsProcessed(state.iterations() * kAgents);
}

} // namespace

// The same frames for both, so both crowds do the same walking.
BENCHMARK(HostCrowdFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);
BENCHMARK(DetourCrowdFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);
BENCHMARK_MAIN();
