/*
 * Connects the navigation components to the NavigationSystem of their world. Surfaces and
 * obstacles hold only a box and report when they come and go. An agent is handed a record on
 * enable and loses it on disable; in between, its calls pass that record to the system or read it
 * directly. With no record the calls do nothing or answer with a neutral value, so scripts may
 * call them on a disabled agent.
 */
#include "engine/navigation/navigation_system.h"
#include "host/navigation.h"
#include "host/world.h"

namespace host {

namespace {
engine::NavigationSystem& system(const Component& c) { return engine::NavigationSystem::of(c.world()); }
} // namespace

void NavMeshSurface::onEnable() { system(*this).sourcesChanged(); }
void NavMeshSurface::onDisable() { system(*this).sourcesChanged(); }
void NavMeshSurface::reflect(TypeBuilder<NavMeshSurface>& t) {
    t.field("center", &NavMeshSurface::center).field("size", &NavMeshSurface::size);
}

void NavMeshObstacle::onEnable() { system(*this).sourcesChanged(); }
void NavMeshObstacle::onDisable() { system(*this).sourcesChanged(); }
void NavMeshObstacle::reflect(TypeBuilder<NavMeshObstacle>& t) {
    t.field("center", &NavMeshObstacle::center).field("size", &NavMeshObstacle::size);
}

void NavMeshAgent::onEnable() { system(*this).addAgent(*this); }
void NavMeshAgent::onDisable() { system(*this).removeAgent(*this); }

bool NavMeshAgent::setDestination(Vec3 target) {
    // record_ is tested first because the system takes it by reference.
    return record_ && system(*this).setDestination(*record_, target);
}
Vec3 NavMeshAgent::destination() const {
    // Before a destination is accepted this answers with the object's own position, so the
    // distance to it reads as zero.
    return record_ && record_->hasDestination ? record_->destination : transform().position();
}
void NavMeshAgent::resetPath() {
    if (record_) system(*this).resetPath(*record_);
}
bool NavMeshAgent::hasPath() const { return record_ && system(*this).hasPath(*record_); }
bool NavMeshAgent::pathPending() const { return record_ && system(*this).pathPending(*record_); }
float NavMeshAgent::remainingDistance() const {
    // Zero also stands for "no path", and infinity for a path still being planned.
    return record_ ? system(*this).remainingDistance(*record_) : 0;
}
bool NavMeshAgent::isStopped() const { return record_ && record_->stopped; }
void NavMeshAgent::setStopped(bool stopped) {
    if (record_) system(*this).setStopped(*record_, stopped);
}
// More than a query: settle may rebuild the mesh and seat the agent, which can move its object.
bool NavMeshAgent::isOnNavMesh() const { return record_ && system(*this).settle(*record_); }
bool NavMeshAgent::warp(Vec3 position) { return record_ && system(*this).warp(*record_, position); }
Vec3 NavMeshAgent::velocity() const { return record_ ? system(*this).velocity(*record_) : Vec3{}; }
Vec3 NavMeshAgent::desiredVelocity() const {
    return record_ ? system(*this).desiredVelocity(*record_) : Vec3{};
}
Vec3 NavMeshAgent::nextPosition() const {
    // The record follows the crowd even when updatePosition is off, so a script can move the
    // object itself.
    return record_ && record_->crowdIndex >= 0 ? record_->position : transform().position();
}

void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("agentKind", &NavMeshAgent::agentKind)
        .op("resetPath", &NavMeshAgent::resetPath)
        .op("setStopped", &NavMeshAgent::setStopped);
}

} // namespace host

TRIFORM_COMPONENT_NAMED(host::NavMeshSurface, NavMeshSurface)
TRIFORM_COMPONENT_NAMED(host::NavMeshObstacle, NavMeshObstacle)
TRIFORM_COMPONENT_NAMED(host::NavMeshAgent, NavMeshAgent)
