#pragma once
// Navigation: a walkable mesh baked from designer-placed boxes, queries on
// it, and agents that walk it and move their objects. A scene loads with the
// mesh baked for it; when a surface or obstacle is enabled or disabled, the
// tiles it touches are rebuilt before the next query or frame; moving one
// needs an explicit rebuild().
//
// Walkable ground is marked with NavMeshSurface boxes and blocked by NavMeshObstacle boxes. The mesh is
// tiled; triform bake writes each scene's tiles with a hash of the boxes they came from as scenes/X.navmesh,
// the scene load uses them when the hash matches and refuses a stale bake naming the scene. NavMeshAgents
// run on a Detour crowd in the animation pass, with avoidance settings per agent kind from
// content/navigation.json; an agent whose destination moved a little slides its corridor's target instead of
// planning a new path.
#include "host/component.h"
#include "host/math.h"
#include "host/reflect.h"

#include <string>
#include <vector>

namespace engine {
struct NavAgentRecord;
class NavigationSystem;
} // namespace engine

namespace host {

struct NavMeshHit {
    Vec3 position;
    Vec3 normal;
    float distance = 0;
    bool hit = false;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
    std::vector<Vec3> corners; // start, turning points, end
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
};

// How the mesh is baked: the agent size it is carved for and its resolution.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float maxClimb = 0.4f;
    float maxSlope = 45; // degrees
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    bool operator==(const NavMeshBuildSettings&) const = default;
};

class Navigation {
public:
    virtual ~Navigation() = default;

    virtual bool hasMesh() = 0;
    // The mesh point nearest to `point` within `maxDistance`; false when none is.
    virtual bool samplePosition(Vec3 point, NavMeshHit& hit, float maxDistance) = 0;
    // Walks the mesh from `source` toward `target`; true when an edge stops it
    // (`hit` is where), false when the target is reached (`hit` is the target).
    virtual bool raycast(Vec3 source, Vec3 target, NavMeshHit& hit) = 0;
    // False (status Invalid) when either end is off the mesh.
    virtual bool calculatePath(Vec3 source, Vec3 target, NavMeshPath& path) = 0;

    virtual const NavMeshBuildSettings& buildSettings() const = 0;
    virtual void setBuildSettings(const NavMeshBuildSettings& settings) = 0;
    // Brings the mesh up to date with the enabled surfaces and obstacles now,
    // rebuilding only the tiles whose boxes changed.
    virtual void rebuild() = 0;
};

// A walkable box: its upward faces become mesh. Placed on ground objects.
class NavMeshSurface : public Component {
public:
    Vec3 center;
    Vec3 size = Vec3::one();

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<NavMeshSurface>& t);
};

// A solid box agents walk around; nothing on or under it is walkable.
class NavMeshObstacle : public Component {
public:
    Vec3 center;
    Vec3 size = Vec3::one();

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<NavMeshObstacle>& t);
};

// Walks its object over the mesh. Seated on the mesh when enabled (within
// its radius sideways and its height up or down); one left off the mesh
// stays still and is seated once its object comes within reach. Moving the
// object by code teleports the agent, which keeps its destination.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120; // degrees per second
    float acceleration = 8;
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2;
    float baseOffset = 0; // the object's height above the mesh
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    // How it avoids others (the content's navigation.json); empty is the first kind there.
    std::string agentKind;

    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& o)
        : Component(o), speed(o.speed), angularSpeed(o.angularSpeed), acceleration(o.acceleration),
          stoppingDistance(o.stoppingDistance), radius(o.radius), height(o.height), baseOffset(o.baseOffset),
          autoBraking(o.autoBraking), updatePosition(o.updatePosition), updateRotation(o.updateRotation),
          agentKind(o.agentKind) {}

    // False when the agent is disabled or off the mesh, or no mesh point is
    // near `target`; the agent then keeps what it was doing.
    bool setDestination(Vec3 target);
    Vec3 destination() const;
    void resetPath();
    bool hasPath() const;
    bool pathPending() const;
    // Along the path to the destination; 0 without one.
    float remainingDistance() const;

    bool isStopped() const;
    // A stopped agent brakes and holds its path; resuming follows it again.
    void setStopped(bool stopped);

    bool isOnNavMesh() const;
    // Moves the agent to the mesh point nearest `position`; false when none is in reach.
    bool warp(Vec3 position);

    Vec3 velocity() const;
    Vec3 desiredVelocity() const;
    // The mesh position the agent is at (the object may lag when updatePosition is off).
    Vec3 nextPosition() const;

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<NavMeshAgent>& t);

private:
    friend class engine::NavigationSystem;
    engine::NavAgentRecord* record_ = nullptr;
};

} // namespace host
