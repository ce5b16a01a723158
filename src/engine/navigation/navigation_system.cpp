/*
 * Keeps a tiled Detour mesh in step with the scene's enabled surface and obstacle boxes, answers
 * queries on it and moves agents with a Detour crowd. Source changes only mark the mesh dirty; the
 * next query, settle or animate goes through ensureMesh, which adopts a bake, builds everything or
 * replaces changed tiles. Mesh, query and crowd exist or are null together. Agent records outlive
 * the crowd: they keep destination and stop flag, which seat applies again in a new slot. A frame
 * seats agents, pushes parameters, steps the crowd and writes positions back, in that order.
 */
#include "engine/navigation/navigation_system.h"

#include "engine/navigation/nav_bake.h"
#include "engine/world/world_impl.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/world.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace engine {

using host::Vec3;

namespace {

// Only a starting size: seat doubles the crowd when it is full, and install keeps the larger size.
constexpr int kInitialCrowd = 128;
constexpr int kQueryNodes = 2048;
// Bounds the polygons of a path and also its corners. A corridor cut off here does not end at the
// target's polygon, so calculatePath reports it as partial.
constexpr int kMaxPathPolys = 256;
// How far from the mesh a destination or path end may lie.
constexpr float kTargetReach[3] = {4, 4, 4};
// A move of the object smaller than this is our own write read back.
constexpr float kMovedBySquared = 1e-8f;
// Below this horizontal speed an agent keeps its facing, as the direction of a nearly zero
// velocity means little.
constexpr float kTurnMinSpeed = 0.1f;

// Relies on x, y and z lying next to each other as floats. The pointer is good only as long as the
// vector it came from.
const float* v(const Vec3& p) { return &p.x; }
Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

} // namespace

dtObstacleAvoidanceParams avoidanceOf(const NavAgentKind& kind) {
    // With the cheaper sampling, a horizon of a second (about what a walker
    // covers within its query range) and more pull toward the desired
    // velocity keep a packed crowd flowing; only the pattern differs by kind.
    dtObstacleAvoidanceParams p{0.5f, 3.0f, 0.5f, 0.75f, 2.0f, 1.0f, 33, 0, 0, 0};
    // The last three zeros above are these pattern fields. They are one byte wide, so the kind's
    // numbers must stay within 0 to 255.
    p.adaptiveDivs = static_cast<unsigned char>(kind.divisions);
    p.adaptiveRings = static_cast<unsigned char>(kind.rings);
    p.adaptiveDepth = static_cast<unsigned char>(kind.depth);
    return p;
}

namespace {

// The states between asking for a target and having a corridor to it; remainingDistance answers
// infinity in them.
bool pending(const dtCrowdAgent& ag) {
    return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// The object sits baseOffset above the mesh: with an offset of 1 and the object at height 3, the
// feet are at 2. seat and writeBack add the same offset back.
Vec3 feetOf(const NavAgentRecord& r) {
    return r.agent->transform().position() - Vec3{0, r.agent->baseOffset, 0};
}

std::unique_ptr<Subsystem> make(host::World& world) { return std::make_unique<NavigationSystem>(world); }
// Registration happens as this constant is initialized; its value is not needed afterwards.
[[maybe_unused]] const bool registered = registerSubsystem(20, &make);

} // namespace

// Detour's objects come from its own allocator and must go back through its own free functions.
// The deleters are defined here because the header only forward-declares the types.
void NavigationSystem::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }
void NavigationSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavigationSystem::NavigationSystem(host::World& world)
    : world_(world), filter_(std::make_unique<dtQueryFilter>()) {
    HostAccess::impl(world).navigation = this;
}

NavigationSystem::~NavigationSystem() = default;

// The downcast holds because the constructor stored this very object in the world, so the system
// must exist before this is called.
NavigationSystem& NavigationSystem::of(host::World& world) {
    return static_cast<NavigationSystem&>(*HostAccess::impl(world).navigation);
}

bool NavigationSystem::hasMesh() {
    ensureMesh();
    return mesh_ != nullptr;
}

// Building waits until someone needs the mesh, so many changes in a row cost one rebuild.
void NavigationSystem::ensureMesh() {
    if (dirty_) rebuild();
}

void NavigationSystem::setBuildSettings(const host::NavMeshBuildSettings& settings) {
    if (settings == settings_) return;
    settings_ = settings;
    // Settings shape the grid and every tile, so replacing single tiles would mix two kinds of
    // mesh.
    startAfresh_ = dirty_ = true;
}

void NavigationSystem::sceneLoading(std::shared_ptr<const NavBake> bake) {
    // A null bake also clears one left from an earlier load that was not used yet.
    pendingBake_ = std::move(bake);
    startAfresh_ = true;
    dirty_ = true;
}

void NavigationSystem::setAgentKinds(NavAgentKinds kinds) {
    kinds_ = std::move(kinds);
    if (kinds_.kinds.empty()) kinds_ = NavAgentKinds::builtIn();
    // Records hold an index into the list just replaced, so they are resolved again before
    // makeCrowd reads those indices through seat.
    for (auto& r : agents_)
        resolveKind(*r);
    // The crowd holds its own copy of each kind's avoidance settings; a new crowd of the same
    // capacity takes the new ones and seats everyone again.
    if (mesh_) makeCrowd(crowdCapacity_);
}

std::vector<NavBox> NavigationSystem::liveBoxes() const {
    std::vector<NavBox> boxes;
    const auto& surface = host::typeInfo<host::NavMeshSurface>();
    const auto& obstacle = host::typeInfo<host::NavMeshObstacle>();
    for (const host::TypeInfo* kind : {&surface, &obstacle})
        for (host::Component* c : HostAccess::impl(world_).ofType(*kind)) {
            if (!c->isActiveAndEnabled()) continue;
            const bool walkable = kind == &surface;
            const Vec3 center = walkable ? static_cast<host::NavMeshSurface*>(c)->center
                                         : static_cast<host::NavMeshObstacle*>(c)->center;
            // Half the size, since corners are laid out to both sides of the center.
            const Vec3 half = (walkable ? static_cast<host::NavMeshSurface*>(c)->size
                                        : static_cast<host::NavMeshObstacle*>(c)->size) *
                              0.5f;
            NavBox box;
            box.walkable = walkable;
            // The bits of i choose the signs: i = 5 is binary 101 and gives +x, -y, +z. Each
            // corner goes through the full transform, so rotated and scaled objects keep their
            // true shape.
            for (int i = 0; i < 8; ++i) {
                const Vec3 corner{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                  i & 4 ? half.z : -half.z};
                box.corners[i] = c->transform().transformPoint(center + corner);
            }
            boxes.push_back(box);
        }
    return boxes;
}

void NavigationSystem::rebuild() {
    dirty_ = false;
    std::vector<NavBox> boxes = liveBoxes();
    // Read and cleared in one step, so the request holds for this rebuild only, even if a bake
    // answers it.
    const bool afresh = std::exchange(startAfresh_, false);
    // The move empties the member, so a bake is tried once. One made with other settings is
    // dropped, and the flag set by sceneLoading then leads to a whole build.
    if (const auto bake = std::move(pendingBake_); bake && bake->settings == settings_) {
        adopt(*bake);
        // The live scene may differ from the baked boxes; only tiles touched by the difference are
        // built.
        updateTiles(std::move(boxes));
        // Set last, because updateTiles clears it.
        lastUpdate_.fromBake = true;
        return;
    }
    const bool inGrid =
        std::all_of(boxes.begin(), boxes.end(), [&](const NavBox& b) { return grid_.covers(b); });
    // Tiles can be replaced one by one only while the grid still covers every box. A box beyond it
    // needs a new grid, and with that a whole build.
    if (afresh || !mesh_ || !inGrid || !hasWalkable(boxes))
        buildWhole(std::move(boxes));
    else
        updateTiles(std::move(boxes));
}

void NavigationSystem::buildWhole(std::vector<NavBox> boxes) {
    grid_ = NavTileGrid::covering(boxes, settings_);
    // The boxes are read here before the next line moves them away.
    const std::vector<NavTile> tiles = buildNavTiles(boxes, settings_, grid_);
    built_ = std::move(boxes);
    lastUpdate_ = {false, true, static_cast<int>(tiles.size())};
    // No tiles means no mesh at all, which the queries then see as a null query_. One tile that
    // cannot be added drops the whole mesh instead of leaving a hole.
    NavMeshPtr mesh = tiles.empty() ? nullptr : makeTiledNavMesh(grid_);
    for (const NavTile& t : tiles)
        if (mesh && !putNavTile(*mesh, t.x, t.z, t.data)) mesh.reset();
    install(std::move(mesh));
}

void NavigationSystem::adopt(const NavBake& bake) {
    grid_ = bake.grid;
    // Records what the baked tiles were made from, so that updateTiles can compare it with the
    // live scene.
    built_ = bake.boxes;
    lastUpdate_ = {true, false, 0};
    NavMeshPtr mesh = bake.tiles.empty() ? nullptr : makeTiledNavMesh(grid_);
    for (const NavTile& t : bake.tiles)
        if (mesh && !putNavTile(*mesh, t.x, t.z, t.data)) mesh.reset();
    install(std::move(mesh));
}

void NavigationSystem::install(NavMeshPtr mesh) {
    // Slot numbers belong to the old crowd and mean nothing in the next one.
    for (auto& r : agents_)
        r->crowdIndex = -1;
    // The crowd and the query point into the mesh, so both must go before it is replaced.
    crowd_.reset();
    query_.reset();
    mesh_ = std::move(mesh);
    // A new generation lets settle try again the agents that found no mesh at their place before.
    ++meshGeneration_;
    if (!mesh_) return;
    query_.reset(dtAllocNavMeshQuery());
    query_->init(mesh_.get(), kQueryNodes);
    // Keeps a size reached earlier: a crowd that grew to 256 is made with 256 again, not with 128.
    makeCrowd(std::max(kInitialCrowd, crowdCapacity_));
}

void NavigationSystem::updateTiles(std::vector<NavBox> boxes) {
    // Boxes on one side only are what changed: their tiles are rebuilt.
    std::vector<bool> kept(built_.size());
    // A set, so a tile touched by several changed boxes is built once.
    std::set<std::pair<int, int>> dirty;
    auto touch = [&](const NavBox& b) {
        const auto [x0, z0, x1, z1] = grid_.tilesTouched(b, settings_);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                dirty.insert({z, x});
    };
    // Walks the old list alongside the new one. While both have the same order each box costs one
    // comparison; after a mismatch the scan below looks through the rest.
    size_t next = 0;
    for (const NavBox& b : boxes) {
        // With A, B, C built and A, C live, A matches here, C is found by the scan, and B stays
        // unmarked, so its tiles are touched below. Marking pairs each old box with one live box,
        // so losing one of two equal boxes is noticed.
        if (next < built_.size() && !kept[next] && sameBox(b, built_[next])) {
            kept[next++] = true;
            continue;
        }
        bool found = false;
        for (size_t j = 0; j < built_.size() && !found; ++j)
            if (!kept[j] && sameBox(b, built_[j])) found = kept[j] = true;
        if (!found) touch(b);
    }
    // A moved box counts twice: its new place was touched above and its old place is touched here.
    for (size_t j = 0; j < built_.size(); ++j)
        if (!kept[j]) touch(built_[j]);
    // Must come before the tiles are built, as buildNavTile reads built_.
    built_ = std::move(boxes);
    lastUpdate_.tilesBuilt = static_cast<int>(dirty.size());
    lastUpdate_.whole = false;
    lastUpdate_.fromBake = false;
    if (dirty.empty() || !mesh_) return;
    // The pairs hold z first, hence the swapped names.
    for (const auto& [z, x] : dirty)
        putNavTile(*mesh_, x, z, buildNavTile(built_, settings_, grid_, x, z).data);
    ++meshGeneration_;
    // Corridors through a rebuilt tile lead nowhere now: plan them again.
    for (auto& r : agents_) {
        // Agents off the mesh have no corridor, and those without a destination have nothing to
        // plan.
        if (r->crowdIndex < 0 || !r->hasDestination) continue;
        const dtPathCorridor& corridor = crowd_->getAgent(r->crowdIndex)->corridor;
        for (int i = 0; i < corridor.getPathCount(); ++i)
            if (!mesh_->isValidPolyRef(corridor.getPath()[i])) {
                applyTarget(*r);
                break;
            }
    }
}

bool NavigationSystem::samplePosition(Vec3 point, host::NavMeshHit& hit, float maxDistance) {
    hit = {};
    ensureMesh();
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!query_ || !(maxDistance >= 0)) return false;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(v(point), extents, filter_.get(), &ref, nearest);
    // Detour searches a box, not a sphere: with a limit of 1, a point 0.9 away in both x and z is
    // inside the box but about 1.27 away, and is refused.
    if (!ref || distance(vec(nearest), point) > maxDistance) return false;
    hit.position = vec(nearest);
    hit.normal = Vec3::up();
    hit.distance = distance(hit.position, point);
    hit.hit = true;
    return true;
}

bool NavigationSystem::raycast(Vec3 source, Vec3 target, host::NavMeshHit& hit) {
    hit = {};
    ensureMesh();
    dtPolyRef ref = 0;
    float start[3];
    // Without a mesh ref stays 0, so that case shares the answer given off the mesh.
    if (query_) query_->findNearestPoly(v(source), kTargetReach, filter_.get(), &ref, start);
    if (!ref) {
        // Off the mesh the ray is blocked where it begins.
        hit.position = source;
        hit.hit = true;
        return true;
    }
    // Zeroed, so no path buffer is offered and Detour only looks for the wall.
    dtRaycastHit rh{};
    query_->raycast(ref, start, v(target), filter_.get(), 0, &rh);
    // Detour leaves t at FLT_MAX when the ray reaches its end unblocked; otherwise t is a fraction
    // of the way.
    if (rh.t == FLT_MAX) {
        hit.position = target;
        hit.distance = distance(vec(start), target);
        return false;
    }
    const Vec3 from = vec(start);
    // With t = 0.25 and a target 8 away the hit is 2 from the start. Distances count from the
    // snapped start, not from the source as given.
    hit.position = from + (target - from) * rh.t;
    hit.normal = vec(rh.hitNormal);
    // Turns the normal against the ray, whichever way the wall edge runs.
    if (dot(hit.normal, target - from) > 0) hit.normal = -hit.normal;
    hit.distance = distance(from, hit.position);
    hit.hit = true;
    return true;
}

bool NavigationSystem::calculatePath(Vec3 source, Vec3 target, host::NavMeshPath& path) {
    path = {};
    ensureMesh();
    if (!query_) return false;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query_->findNearestPoly(v(source), kTargetReach, filter_.get(), &startRef, start);
    query_->findNearestPoly(v(target), kTargetReach, filter_.get(), &endRef, end);
    if (!startRef || !endRef) return false;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status =
        query_->findPath(startRef, endRef, start, end, filter_.get(), polys, &count, kMaxPathPolys);
    // The path was cleared on entry, so a failure leaves it without corners.
    if (dtStatusFailed(status) || count == 0) return false;
    // A partial corridor ends at the polygon nearest the target, not at it.
    const bool partial = polys[count - 1] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    // findStraightPath needs an end inside the corridor, so the end moves to the closest point of
    // the last polygon reached.
    if (partial) query_->closestPointOnPoly(polys[count - 1], end, end, nullptr);
    float corners[kMaxPathPolys * 3];
    int cornerCount = 0;
    query_->findStraightPath(start, end, polys, count, corners, nullptr, nullptr, &cornerCount,
                             kMaxPathPolys);
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(vec(&corners[i * 3]));
    path.status = partial ? host::NavMeshPathStatus::Partial : host::NavMeshPathStatus::Complete;
    return true;
}

void NavigationSystem::makeCrowd(int capacity) {
    for (auto& r : agents_)
        r->crowdIndex = -1;
    crowd_.reset(dtAllocCrowd());
    // At least one slot for each agent, so seating everyone below cannot find the crowd full.
    crowdCapacity_ = std::max(capacity, static_cast<int>(agents_.size()));
    crowd_->init(crowdCapacity_, std::max(1.0f, settings_.agentRadius * 2), mesh_.get());
    // The kind's index is also its slot in the crowd's avoidance table; paramsFor sends the same
    // index as obstacleAvoidanceType.
    for (int k = 0; k < static_cast<int>(kinds_.kinds.size()); ++k) {
        const dtObstacleAvoidanceParams params = avoidanceOf(kinds_.kinds[k]);
        crowd_->setObstacleAvoidanceParams(k, &params);
    }
    // Agents start from where their objects stand now, not from their place in the old crowd.
    for (auto& r : agents_)
        seat(*r, feetOf(*r));
}

bool NavigationSystem::seat(NavAgentRecord& r, Vec3 feet) {
    if (!crowd_) return false;
    host::NavMeshAgent& a = *r.agent;
    // The search reaches only as far as the agent's own size, so an agent well off the mesh is not
    // pulled onto it.
    const float extents[3] = {a.radius, a.height, a.radius};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(v(feet), extents, filter_.get(), &ref, nearest)) || !ref) {
        // Remembered for settle, which skips further attempts until the agent moves or the mesh
        // changes.
        r.triedAt = feet;
        r.triedMesh = meshGeneration_;
        return false;
    }
    const dtCrowdAgentParams params = paramsFor(r, a.speed);
    const int index = crowd_->addAgent(nearest, &params);
    if (index < 0) {
        // Full: a larger crowd seats everyone again, this agent included.
        makeCrowd(crowdCapacity_ * 2);
        // makeCrowd has already called seat for this record, so the result is read from it.
        return r.crowdIndex >= 0;
    }
    r.crowdIndex = index;
    r.position = vec(nearest);
    if (a.updatePosition) {
        a.transform().setPosition(r.position + Vec3{0, a.baseOffset, 0});
        // Read back instead of kept as computed, because animate compares it with the transform,
        // and going through a parent may round the value.
        r.written = a.transform().position();
        r.wrote = true;
    }
    // Hands the destination or stop kept in the record to the new slot, so a reseated agent
    // carries on.
    applyTarget(r);
    return true;
}

void NavigationSystem::unseat(NavAgentRecord& r) {
    if (r.crowdIndex >= 0 && crowd_) crowd_->removeAgent(r.crowdIndex);
    r.crowdIndex = -1;
}

// Brings the crowd in line with the record, and is called after each change of intent. A stop
// outranks a destination, which stays in the record until the agent is released.
void NavigationSystem::applyTarget(NavAgentRecord& r) {
    if (r.crowdIndex < 0) return;
    if (r.stopped) {
        const float zero[3] = {0, 0, 0};
        // This takes the agent out of the valid target state, which is why hasPath and pathLength
        // ask for r.stopped separately.
        crowd_->requestMoveVelocity(r.crowdIndex, zero);
        return;
    }
    if (!r.hasDestination) {
        crowd_->resetMoveTarget(r.crowdIndex);
        return;
    }
    dtPolyRef ref = 0;
    float nearest[3];
    // The destination is kept as it was asked for and snapped anew each time, so it still makes
    // sense on a changed mesh.
    query_->findNearestPoly(v(r.destination), kTargetReach, filter_.get(), &ref, nearest);
    if (!ref)
        crowd_->resetMoveTarget(r.crowdIndex);
    else if (!slideTarget(r, nearest))
        crowd_->requestMoveTarget(r.crowdIndex, ref, nearest);
}

// Chasers set their destination every frame. A target that moved a little
// slides along the agent's corridor instead of asking for a new path; when
// the slide cannot reach the new point the path is planned again.
bool NavigationSystem::slideTarget(NavAgentRecord& r, const float* target) {
    constexpr float kSlideRange = 1.0f;
    constexpr float kReached = 1e-3f;
    dtCrowdAgent* a = crowd_->getEditableAgent(r.crowdIndex);
    // Only a finished path can slide. An agent just released from a stop fails here and gets a
    // fresh path.
    if (!a || a->targetState != DT_CROWDAGENT_TARGET_VALID || a->targetReplan) return false;
    // Horizontal distance from the last accepted target, so many small steps can add up to a long
    // chase: a move of 0.3 slides, one of 1.5 plans again.
    if (dtVdist2DSqr(a->targetPos, target) > kSlideRange * kSlideRange) return false;
    // The target moves along the surface and may stop at an edge, which the next check detects.
    // The corridor may be altered by then, so a caller told false must request a new path, as
    // applyTarget does.
    a->corridor.moveTargetPosition(target, query_.get(), filter_.get());
    if (dtVdistSqr(a->corridor.getTarget(), target) > kReached * kReached) return false;
    // The crowd's own target must agree with the corridor's end.
    dtVcopy(a->targetPos, a->corridor.getTarget());
    a->targetRef = a->corridor.getLastPoly();
    return true;
}

void NavigationSystem::resolveKind(NavAgentRecord& r) {
    const host::NavMeshAgent& a = *r.agent;
    // An unknown name is stored too, so the error is logged once for a name, not on every frame.
    r.kindName = a.agentKind;
    r.kind = kinds_.find(a.agentKind);
    if (r.kind < 0) {
        host::logError("NavMeshAgent on \"" + a.gameObject().name() + "\": unknown agent kind \"" +
                       a.agentKind + "\"; it avoids others as \"" + kinds_.kinds[0].name + "\"");
        // Index 0 needs a list that is not empty; setAgentKinds puts the built-in kinds in place
        // of an empty one.
        r.kind = 0;
    }
}

// The speed comes in separately because pushParameters lowers it near the destination.
dtCrowdAgentParams NavigationSystem::paramsFor(NavAgentRecord& r, float maxSpeed) {
    const host::NavMeshAgent& a = *r.agent;
    if (r.kindName != a.agentKind) resolveKind(r);
    const NavAgentKind& kind = kinds_.kinds[r.kind];
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = a.radius * kind.queryRangeRadii;
    p.pathOptimizationRange = a.radius * 30;
    p.separationWeight = kind.separationWeight;
    p.obstacleAvoidanceType = static_cast<unsigned char>(r.kind);
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    return p;
}

// Only registers the agent; settle, animate or the next crowd seats it. The record is allocated by
// itself, so the agent's pointer to it survives growth and reordering of the list.
void NavigationSystem::addAgent(host::NavMeshAgent& agent) {
    auto r = std::make_unique<NavAgentRecord>();
    r->agent = &agent;
    r->index = agents_.size();
    agent.record_ = r.get();
    agents_.push_back(std::move(r));
}

void NavigationSystem::removeAgent(host::NavMeshAgent& agent) {
    NavAgentRecord* r = agent.record_;
    if (!r) return;
    unseat(*r);
    // The last agent takes the leaver's place, so removal is constant time.
    const size_t at = r->index;
    // The assignment destroys the leaver's record, so unseating and copying its index had to come
    // first. Removing B from A, B, C leaves A, C, with C now at index 1.
    if (at + 1 != agents_.size()) {
        agents_[at] = std::move(agents_.back());
        agents_[at]->index = at;
    }
    agents_.pop_back();
    agent.record_ = nullptr;
}

bool NavigationSystem::settle(NavAgentRecord& r) {
    ensureMesh();
    if (r.crowdIndex >= 0) return true;
    const Vec3 feet = feetOf(r);
    // A new record has triedMesh -1, which no generation equals, so it gets its first attempt.
    if (r.triedMesh == meshGeneration_ && (feet - r.triedAt).sqrMagnitude() <= kMovedBySquared) return false;
    return seat(r, feet);
}

bool NavigationSystem::setDestination(NavAgentRecord& r, Vec3 target) {
    if (!settle(r)) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(v(target), kTargetReach, filter_.get(), &ref, nearest);
    // A target too far from the mesh leaves the earlier destination in force.
    if (!ref) return false;
    r.destination = target;
    r.hasDestination = true;
    applyTarget(r);
    return true;
}

void NavigationSystem::resetPath(NavAgentRecord& r) {
    r.hasDestination = false;
    applyTarget(r);
}

void NavigationSystem::setStopped(NavAgentRecord& r, bool stopped) {
    if (r.stopped == stopped) return;
    r.stopped = stopped;
    applyTarget(r);
}

bool NavigationSystem::warp(NavAgentRecord& r, Vec3 position) {
    ensureMesh();
    if (!query_) return false;
    const float extents[3] = {r.agent->radius, r.agent->height, r.agent->radius};
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(v(position), extents, filter_.get(), &ref, nearest);
    // Checked before unseating, so a failed search leaves the agent where it was. A destination
    // survives the warp, as seat applies it again.
    if (!ref) return false;
    unseat(r);
    return seat(r, vec(nearest));
}

bool NavigationSystem::pathPending(const NavAgentRecord& r) const {
    return r.crowdIndex >= 0 && pending(*crowd_->getAgent(r.crowdIndex));
}

bool NavigationSystem::hasPath(const NavAgentRecord& r) const {
    if (r.crowdIndex < 0 || !r.hasDestination) return false;
    const dtCrowdAgent& ag = *crowd_->getAgent(r.crowdIndex);
    return r.stopped || ag.targetState == DT_CROWDAGENT_TARGET_VALID || pending(ag);
}

// The agent must hold a crowd slot; remainingDistance makes sure through hasPath.
float NavigationSystem::pathLength(const NavAgentRecord& r, int maxCorners) const {
    const dtCrowdAgent& ag = *crowd_->getAgent(r.crowdIndex);
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID && !r.stopped) return -1;
    const dtPathCorridor& corridor = ag.corridor;
    if (corridor.getPathCount() == 0) return -1;
    std::vector<float> corners(static_cast<size_t>(maxCorners) * 3);
    int count = 0;
    query_->findStraightPath(ag.npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                             corners.data(), nullptr, nullptr, &count, maxCorners);
    float length = 0;
    const float* from = ag.npos;
    for (int i = 0; i < count; ++i) {
        length += dtVdist(from, &corners[i * 3]);
        from = &corners[i * 3];
    }
    // Covers the rest in a straight line if the corners ran out before the target, and adds
    // nothing when the last corner is the target.
    return length + dtVdist(from, corridor.getTarget());
}

float NavigationSystem::remainingDistance(const NavAgentRecord& r) const {
    if (!hasPath(r)) return 0;
    // Infinity keeps a caller from taking a path still being planned for an arrival.
    if (pathPending(r)) return std::numeric_limits<float>::infinity();
    return std::max(0.0f, pathLength(r, kMaxPathPolys));
}

Vec3 NavigationSystem::velocity(const NavAgentRecord& r) const {
    return r.crowdIndex >= 0 ? vec(crowd_->getAgent(r.crowdIndex)->vel) : Vec3{};
}

Vec3 NavigationSystem::desiredVelocity(const NavAgentRecord& r) const {
    return r.crowdIndex >= 0 ? vec(crowd_->getAgent(r.crowdIndex)->dvel) : Vec3{};
}

void NavigationSystem::pushParameters(NavAgentRecord& r) {
    const host::NavMeshAgent& a = *r.agent;
    const dtCrowdAgent& ag = *crowd_->getAgent(r.crowdIndex);
    float speed = a.speed;
    // The corners the crowd already found say how near the end is.
    if (r.hasDestination && !r.stopped && ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.ncorners > 0 &&
        (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) {
        // Reached only when the crowd's short list of corners includes the path's end, so farther
        // away the agent keeps full speed.
        float left = 0;
        const float* from = ag.npos;
        for (int i = 0; i < ag.ncorners; ++i) {
            left += dtVdist2D(from, &ag.cornerVerts[i * 3]);
            from = &ag.cornerVerts[i * 3];
        }
        left -= a.stoppingDistance;
        // Braking follows v = sqrt(2 * a * d): at acceleration 8, 1 unit left allows speed 4 and
        // 0.25 allows 2. Without autoBraking the speed drops to 0 only at the stopping distance.
        if (left <= 0)
            speed = 0;
        else if (a.autoBraking)
            speed = std::min(speed, std::sqrt(2 * a.acceleration * left));
    }
    const dtCrowdAgentParams& p = ag.params;
    // Sends parameters only when something they are built from has changed.
    if (p.maxSpeed != speed || p.maxAcceleration != a.acceleration || p.radius != a.radius ||
        p.height != a.height || r.kindName != a.agentKind) {
        const dtCrowdAgentParams params = paramsFor(r, speed);
        crowd_->updateAgentParameters(r.crowdIndex, &params);
    }
}

void NavigationSystem::writeBack(NavAgentRecord& r, float dt) {
    host::NavMeshAgent& a = *r.agent;
    const dtCrowdAgent& ag = *crowd_->getAgent(r.crowdIndex);
    r.position = vec(ag.npos);
    // While the object is not ours to move, its motion must not look to animate like a warp.
    r.wrote = a.updatePosition;
    if (!a.updatePosition) return;
    host::Transform& t = a.transform();
    t.setPosition(r.position + Vec3{0, a.baseOffset, 0});
    // Height is dropped so the agent stays upright on slopes.
    const Vec3 flat{ag.vel[0], 0, ag.vel[2]};
    if (a.updateRotation && flat.sqrMagnitude() > kTurnMinSpeed * kTurnMinSpeed)
        t.setRotation(host::rotateTowards(t.rotation(), host::Quat::lookRotation(flat), a.angularSpeed * dt));
    r.written = t.position();
}

void NavigationSystem::animate(host::World&, float dt) {
    ensureMesh();
    if (!crowd_ || dt <= 0) return;
    // Seating one agent can replace the whole crowd and renumber every slot, so crowdIndex is read
    // from the record again at each step.
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavAgentRecord& r = *agents_[i];
        if (r.crowdIndex >= 0 && r.wrote &&
            (r.agent->transform().position() - r.written).sqrMagnitude() > kMovedBySquared) {
            // Moved by code: seated afresh where it now is, still heading where it was.
            unseat(r);
            r.wrote = false;
        }
        if (r.crowdIndex < 0) settle(r);
        if (r.crowdIndex >= 0) pushParameters(r);
    }
    crowd_->update(dt, nullptr);
    for (auto& r : agents_)
        if (r->crowdIndex >= 0) writeBack(*r, dt);
}

} // namespace engine
