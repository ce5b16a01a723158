// Crowd frames through the host beside the same crowd driven by Detour
// directly on the same mesh with the same agent settings. Enemies walk back
// and forth across a field of pillars, crossing in the middle; traffic cars
// drive a ring road round the field. Both sides run the same frames.
#include "engine/engine.h"
#include "engine/navigation/agent_kinds.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/navigation/navigation_system.h"
#include "host/navigation.h"
#include "host/world.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using host::Vec3;

constexpr float kField = 140; // side of the square ground
// The loop's corners lie at 62 on each axis, inside the ground's edge at 70 and outside the
// pillars, which reach no further than 50.
constexpr float kRing = 62;   // half side of the cars' loop
// Step passed to the direct crowd's update. The host crowd advances through engine.step() instead.
constexpr float kDt = 1.0f / 60;
constexpr float kArrived = 1;
// Cars switch to the next corner 3 units early, so they round it instead of stopping on it.
constexpr float kCorner = 3;
constexpr int kColumns = 40;
constexpr int kFrames = 600;

struct Box {
    Vec3 center, size;
    bool walkable;
};

// Shared by both crowds so that their meshes come from the same boxes. The ground's top is at
// height 0 and the 49 pillars, centred from -35 to 49 on both axes, stand on it.
std::vector<Box> layout() {
    std::vector<Box> boxes{{{0, -0.5f, 0}, {kField, 1, kField}, true}};
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j)
            boxes.push_back({{i * 14.0f + 7, 1, j * 14.0f + 7}, {2, 2, 2}, false});
    return boxes;
}

// Enemies walk from one side to the mirror point on the other.
Vec3 start(int i) { return {-54 + (i % kColumns) * 2.8f, 0, -56.0f + (i / kColumns) * 1.2f}; }
// The start point negated in x and z: agent 45 (column 5, row 1) walks from (-40, -54.8) to (40,
// 54.8). Each straight route therefore passes through the centre, which makes the crowd cross
// there.
Vec3 goal(int i) { return {54 - (i % kColumns) * 2.8f, 0, 56.0f - (i / kColumns) * 1.2f}; }

// Side n of the loop runs from corner n - 1 to corner n, wrapping from 3 to 0. carStart and
// Walkers both rely on this order.
constexpr std::array<Vec3, 4> kLoop{Vec3{kRing, 0, -kRing}, Vec3{kRing, 0, kRing}, Vec3{-kRing, 0, kRing},
                                    Vec3{-kRing, 0, -kRing}};
// Cars spread evenly along the loop, each heading for the corner ahead of it.
Vec3 carStart(int i, int cars, int& next) {
    // The loop is 8 * 62 = 496 long. Car 50 of 160 is 155 along it, so on side 1 with t = 31, a
    // quarter of the way from (62, -62) to (62, 62): it starts at (62, -31) and next becomes 1.
    const float along = 8 * kRing * static_cast<float>(i) / static_cast<float>(cars);
    const int side = static_cast<int>(along / (2 * kRing)) % 4;
    const float t = along - side * 2 * kRing;
    const Vec3 from = kLoop[(side + 3) % 4], to = kLoop[side];
    next = side;
    return from + (to - from) * (t / (2 * kRing));
}

engine::NavAgentKinds contentKinds() {
    return engine::NavAgentKinds::read(std::filesystem::path(TRIFORM_SOURCE_DIR) / "content");
}

// Distance ignoring height, so a vertical offset between an agent and its target cannot keep it
// from arriving.
float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Route state for one crowd. Both crowds use the same rules, so their targets follow the same
// pattern. Agents are numbered with enemies first, then cars, and corner is indexed from the first
// car.
struct Walkers {
    int enemies, cars;
    std::vector<bool> outbound;
    std::vector<int> corner;
    // Every enemy begins outbound, matching the goal it is first sent to. The corners start at 0
    // and are filled in by carStart while the crowd is built.
    Walkers(int e, int c) : enemies(e), cars(c), outbound(e, true), corner(c) {}

    // The next target of agent i standing at p, or false to keep going.
    bool retarget(int i, Vec3 p, Vec3& to) {
        // An enemy within 1 unit of its current end flips direction and gets the opposite end. The
        // output is written only when the result is true.
        if (i < enemies) {
            if (flat(p, outbound[i] ? goal(i) : start(i)) >= kArrived) return false;
            outbound[i] = !outbound[i];
            to = outbound[i] ? goal(i) : start(i);
            return true;
        }
        int& c = corner[i - enemies];
        if (flat(p, kLoop[c]) >= kCorner) return false;
        c = (c + 1) % 4;
        to = kLoop[c];
        return true;
    }
};

// The crowd driven through engine components. The agents vector holds plain pointers to components
// living in the engine's world, so they are valid only as long as the engine is.
struct HostCrowd {
    engine::Engine engine{engine::EngineOptions{}};
    std::vector<host::NavMeshAgent*> agents;
    Walkers walkers;

    HostCrowd(int enemies, int cars) : walkers(enemies, cars) {
        host::World& w = engine.world();
        engine::NavigationSystem::of(w).setAgentKinds(contentKinds());
        for (const Box& b : layout()) {
            host::GameObject& o = w.createObject(b.walkable ? "ground" : "pillar");
            o.transform().setPosition(b.center);
            if (b.walkable)
                o.addComponent<host::NavMeshSurface>()->size = b.size;
            else
                o.addComponent<host::NavMeshObstacle>()->size = b.size;
        }
        for (int i = 0; i < enemies + cars; ++i) {
            host::GameObject& o = w.createObject("agent" + std::to_string(i));
            Vec3 to;
            if (i < enemies) {
                o.transform().setPosition(start(i));
                to = goal(i);
            } else {
                // carStart writes the car's corner through the reference, so it must run before
                // the next line reads that corner as the first target.
                o.transform().setPosition(carStart(i - enemies, cars, walkers.corner[i - enemies]));
                to = kLoop[walkers.corner[i - enemies]];
            }
            auto* a = o.addComponent<host::NavMeshAgent>();
            if (i < enemies) {
                // Only the speed is set for enemies; the rest stays at the component's defaults.
                // DirectCrowd spells out radius 0.5, height 2 and acceleration 8, so a change to
                // those defaults must be matched there.
                a->speed = 2.5f;
            } else {
                a->speed = 8;
                a->acceleration = 12;
                a->radius = 1.2f;
                a->agentKind = "Car";
            }
            agents.push_back(a);
            a->setDestination(to);
        }
        // One step during construction keeps first-frame work out of the timed loop. DirectCrowd
        // does one update for the same effect.
        engine.step();
    }

    void frame() {
        Vec3 to;
        for (size_t i = 0; i < agents.size(); ++i)
            if (walkers.retarget(static_cast<int>(i), agents[i]->transform().position(), to))
                agents[i]->setDestination(to);
        engine.step();
    }
};

// The same crowd on bare Detour. The constructor builds the mesh, then the query and crowd that
// point into it, and adds agents in Walkers order so that ids[i] belongs to agent i.
struct DirectCrowd {
    engine::NavMeshPtr mesh;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    dtCrowd* crowd = dtAllocCrowd();
    dtQueryFilter filter;
    std::vector<int> ids;
    Walkers walkers;

    DirectCrowd(int enemies, int cars) : walkers(enemies, cars) {
        std::vector<engine::NavBox> boxes;
        for (const Box& b : layout())
            boxes.push_back(engine::navBox(b.center, b.size * 0.5f, host::Quat::identity(), b.walkable));
        mesh = engine::buildNavMesh(boxes, host::NavMeshBuildSettings{});
        query->init(mesh.get(), 2048);
        // 1.2 is the largest agent radius the crowd accepts, here that of the cars. A wider agent
        // needs it raised.
        crowd->init(enemies + cars, 1.2f, mesh.get());
        // The same avoidance the host's built-in kinds choose.
        const engine::NavAgentKinds kinds = contentKinds();
        // Each kind's avoidance settings go into the slot with the kind's own index, which
        // obstacleAvoidanceType selects below.
        for (int k = 0; k < static_cast<int>(kinds.kinds.size()); ++k) {
            const dtObstacleAvoidanceParams params = engine::avoidanceOf(kinds.kinds[k]);
            crowd->setObstacleAvoidanceParams(k, &params);
        }
        for (int i = 0; i < enemies + cars; ++i) {
            const bool car = i >= enemies;
            const engine::NavAgentKind& kind = kinds.kinds[kinds.find(car ? "Car" : "")];
            dtCrowdAgentParams p{};
            p.radius = car ? 1.2f : 0.5f;
            p.height = 2;
            p.maxAcceleration = car ? 12 : 8;
            p.maxSpeed = car ? 8 : 2.5f;
            p.collisionQueryRange = p.radius * kind.queryRangeRadii;
            p.pathOptimizationRange = p.radius * 30;
            p.separationWeight = kind.separationWeight;
            p.obstacleAvoidanceType = static_cast<unsigned char>(kinds.find(car ? "Car" : ""));
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                            DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            Vec3 at, to;
            if (car) {
                at = carStart(i - enemies, cars, walkers.corner[i - enemies]);
                to = kLoop[walkers.corner[i - enemies]];
            } else {
                at = start(i);
                to = goal(i);
            }
            // Half extents of the search box around the spawn point. The agent is added at the
            // nearest point on the mesh. Passing &at.x relies on x, y and z being consecutive
            // floats.
            const float reach[3] = {p.radius, 2, p.radius};
            dtPolyRef ref = 0;
            float nearest[3];
            query->findNearestPoly(&at.x, reach, &filter, &ref, nearest);
            // The id must be stored before target(i, to), which reads ids[i].
            ids.push_back(crowd->addAgent(nearest, &p));
            target(i, to);
        }
        crowd->update(kDt, nullptr);
    }
    // The crowd and query are freed in the body, before the members are destroyed, so the mesh
    // they point to outlives them.
    ~DirectCrowd() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }

    // Detour needs the polygon as well as a point on it, so the target is first snapped to the
    // mesh within 4 units on each axis.
    void target(int i, Vec3 to) {
        const float reach[3] = {4, 4, 4};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(&to.x, reach, &filter, &ref, nearest);
        crowd->requestMoveTarget(ids[i], ref, nearest);
    }

    // Targets are chosen from positions left by the previous update, and only agents that arrived
    // ask for a new path, as in HostCrowd.
    void frame() {
        Vec3 to;
        for (size_t i = 0; i < ids.size(); ++i) {
            const float* p = crowd->getAgent(ids[i])->npos;
            if (walkers.retarget(static_cast<int>(i), {p[0], p[1], p[2]}, to))
                target(static_cast<int>(i), to);
        }
        crowd->update(kDt, nullptr);
    }
};

// Construction stays outside the timed loop. Items are agents times frames, so the rate can be
// compared across crowd sizes.
template <class Crowd> void CrowdFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0)), cars = static_cast<int>(state.range(1));
    Crowd c(enemies, cars);
    for (auto _ : state)
        c.frame();
    state.SetItemsProcessed(state.iterations() * (enemies + cars));
}

void HostCrowdFrame(benchmark::State& state) { CrowdFrame<HostCrowd>(state); }
void DetourCrowdFrame(benchmark::State& state) { CrowdFrame<DirectCrowd>(state); }

void crowds(benchmark::internal::Benchmark* b) {
    b->ArgNames({"enemies", "cars"})->Args({400, 0})->Args({1600, 0})->Args({400, 160});
    // The iteration count is fixed because the crowd changes as it walks: both sides must time the
    // same 600 frames, ten seconds at 60 per second.
    b->Unit(benchmark::kMillisecond)->Iterations(kFrames);
}

// An obstacle of the level's size moved back and forth by 4 m on a 240 x 240
// ground, and the mesh brought up to date.
constexpr float kLevelSide = 240;
const Vec3 kObstacleSize{6, 3, 6};
// Even indices give x = 20 and odd ones 24. A centre height of 1.5 stands the 3-high box on the
// ground.
Vec3 obstacleAt(int64_t i) { return {i % 2 ? 24.0f : 20.0f, 1.5f, 20}; }

void HostObstacleMove(benchmark::State& state) {
    engine::Engine e{engine::EngineOptions{}};
    host::World& w = e.world();
    host::GameObject& g = w.createObject("ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<host::NavMeshSurface>()->size = {kLevelSide, 1, kLevelSide};
    host::GameObject& o = w.createObject("obstacle");
    o.transform().setPosition(obstacleAt(0));
    o.addComponent<host::NavMeshObstacle>()->size = kObstacleSize;
    // The first build covers the whole ground and is left untimed; the loop then measures only
    // updates.
    w.navigation().rebuild();
    int64_t i = 0, tiles = 0;
    for (auto _ : state) {
        // Incrementing first makes the opening move go from 20 to 24, so every iteration really
        // changes the position.
        o.transform().setPosition(obstacleAt(++i));
        w.navigation().rebuild();
        tiles += engine::NavigationSystem::of(w).lastUpdate().tilesBuilt;
    }
    state.counters["tiles"] = static_cast<double>(tiles) / static_cast<double>(std::max<int64_t>(i, 1));
}

void DetourObstacleMove(benchmark::State& state) {
    const host::NavMeshBuildSettings settings;
    const engine::NavBox ground =
        engine::navBox({0, -0.5f, 0}, {kLevelSide / 2, 0.5f, kLevelSide / 2}, host::Quat::identity(), true);
    auto boxes = [&](int64_t i) {
        return std::vector<engine::NavBox>{
            ground, engine::navBox(obstacleAt(i), kObstacleSize * 0.5f, host::Quat::identity(), false)};
    };
    // One grid serves all moves, since tile coordinates have meaning only within it. The obstacle
    // stays over the ground, so the covered area does not change.
    const engine::NavTileGrid grid = engine::NavTileGrid::covering(boxes(0), settings);
    engine::NavMeshPtr mesh = engine::buildNavMesh(boxes(0), settings);
    int64_t i = 0;
    for (auto _ : state) {
        // The declarations run in order: before uses the old index and after the new one, giving
        // 20 then 24 on the first pass and 24 then 20 on the second.
        const auto before = boxes(i), after = boxes(++i);
        // Ranges are min x, min z, max x, max z. The loops cover both spots: the old one must
        // become walkable again and the new one be cut out. Columns 2 to 3 and 3 to 4 would
        // rebuild 2 to 4, each tile once.
        const auto a = grid.tilesTouched(before[1], settings), b = grid.tilesTouched(after[1], settings);
        for (int z = std::min(a[1], b[1]); z <= std::max(a[3], b[3]); ++z)
            for (int x = std::min(a[0], b[0]); x <= std::max(a[2], b[2]); ++x)
                engine::putNavTile(*mesh, x, z, engine::buildNavTile(after, settings, grid, x, z).data);
    }
}

} // namespace

BENCHMARK(HostObstacleMove)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(DetourObstacleMove)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(HostCrowdFrame)->Apply(crowds);
BENCHMARK(DetourCrowdFrame)->Apply(crowds);
BENCHMARK_MAIN();
