#pragma once
// The world's navigation: the tiled mesh, its queries and the Detour crowd
// that moves the agents.
#include "engine/navigation/agent_kinds.h"
#include "engine/navigation/nav_mesh_builder.h"
#include "engine/subsystem.h"
#include "host/navigation.h"

#include <memory>
#include <string>
#include <vector>

class dtCrowd;
struct dtCrowdAgentParams;
struct dtObstacleAvoidanceParams;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// What the host keeps for an enabled agent.
struct NavAgentRecord {
    host::NavMeshAgent* agent = nullptr;
    size_t index = 0; // in the system's list of agents
    int kind = 0;
    std::string kindName; // the agent's agentKind when `kind` was chosen
    int crowdIndex = -1;  // -1 while off the mesh
    host::Vec3 position;  // on the mesh, last known
    // The object's position after our last write; anything else means code moved it.
    host::Vec3 written;
    bool wrote = false;
    // Where a seating attempt last failed, so a still agent is not retried every frame.
    host::Vec3 triedAt;
    int triedMesh = -1;
    host::Vec3 destination;
    bool hasDestination = false;
    bool stopped = false;
};

struct NavBake;

// The crowd's sampling settings for a kind of agent.
dtObstacleAvoidanceParams avoidanceOf(const NavAgentKind& kind);

// What the last mesh update did, for tests and benchmarks.
struct NavMeshUpdate {
    bool fromBake = false; // the scene's baked tiles were used
    bool whole = false;    // every tile was built
    int tilesBuilt = 0;
};

class NavigationSystem final : public Subsystem, public host::Navigation {
public:
    explicit NavigationSystem(host::World& world);
    ~NavigationSystem() override;

    static NavigationSystem& of(host::World& world);

    bool hasMesh() override;
    bool samplePosition(host::Vec3 point, host::NavMeshHit& hit, float maxDistance) override;
    bool raycast(host::Vec3 source, host::Vec3 target, host::NavMeshHit& hit) override;
    bool calculatePath(host::Vec3 source, host::Vec3 target, host::NavMeshPath& path) override;
    const host::NavMeshBuildSettings& buildSettings() const override { return settings_; }
    void setBuildSettings(const host::NavMeshBuildSettings& settings) override;
    void rebuild() override;

    void animate(host::World& world, float dt) override;

    void sourcesChanged() { dirty_ = true; }
    // The scene about to be built loads with this bake (null: none); the
    // first mesh update after it starts afresh.
    void sceneLoading(std::shared_ptr<const NavBake> bake);
    void setAgentKinds(NavAgentKinds kinds);
    const NavMeshUpdate& lastUpdate() const { return lastUpdate_; }
    void addAgent(host::NavMeshAgent& agent);
    void removeAgent(host::NavMeshAgent& agent);

    // Builds a pending mesh and tries to seat the agent; true when it is on the mesh.
    bool settle(NavAgentRecord& r);
    bool setDestination(NavAgentRecord& r, host::Vec3 target);
    void resetPath(NavAgentRecord& r);
    void setStopped(NavAgentRecord& r, bool stopped);
    bool warp(NavAgentRecord& r, host::Vec3 position);
    bool pathPending(const NavAgentRecord& r) const;
    bool hasPath(const NavAgentRecord& r) const;
    float remainingDistance(const NavAgentRecord& r) const;
    host::Vec3 velocity(const NavAgentRecord& r) const;
    host::Vec3 desiredVelocity(const NavAgentRecord& r) const;

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };

    void ensureMesh();
    std::vector<NavBox> liveBoxes() const;
    void buildWhole(std::vector<NavBox> boxes);
    void adopt(const NavBake& bake);
    void install(NavMeshPtr mesh);
    void updateTiles(std::vector<NavBox> boxes);
    void makeCrowd(int capacity);
    void resolveKind(NavAgentRecord& r);
    dtCrowdAgentParams paramsFor(NavAgentRecord& r, float maxSpeed);
    bool seat(NavAgentRecord& r, host::Vec3 feet);
    void unseat(NavAgentRecord& r);
    void applyTarget(NavAgentRecord& r);
    bool slideTarget(NavAgentRecord& r, const float* target);
    void writeBack(NavAgentRecord& r, float dt);
    void pushParameters(NavAgentRecord& r);
    // Path length from the agent along its corridor, or -1 without a valid path.
    float pathLength(const NavAgentRecord& r, int maxCorners) const;

    host::World& world_;
    host::NavMeshBuildSettings settings_;
    NavAgentKinds kinds_ = NavAgentKinds::builtIn();
    NavMeshPtr mesh_;
    NavTileGrid grid_;
    std::vector<NavBox> built_; // the boxes the mesh now reflects
    std::shared_ptr<const NavBake> pendingBake_;
    bool startAfresh_ = false;
    NavMeshUpdate lastUpdate_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::unique_ptr<dtQueryFilter> filter_;
    int crowdCapacity_ = 0;
    int meshGeneration_ = 0;
    bool dirty_ = false;
    std::vector<std::unique_ptr<NavAgentRecord>> agents_;
};

} // namespace engine
