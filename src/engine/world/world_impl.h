#pragma once
// The engine's side of host::World: object storage, the frame loop's
// bookkeeping and the services. Engine code reaches it through
// HostAccess::impl(world).
//
// Besides all components in creation order, the world keeps the lists of those with fixed-step, frame and
// after-frame hooks, those not yet started, and those of each kind, so no pass walks components that have
// nothing to do.
#include "engine/frame/delayed_calls.h"
#include "engine/frame/frame_clock.h"
#include "engine/frame/routine_scheduler.h"
#include "engine/host_access.h"
#include "engine/services/debug_draw_recorder.h"
#include "host/adverts.h"
#include "host/app.h"
#include "host/assets.h"
#include "host/world.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class SceneSwitcher;
class Subsystem;
} // namespace engine

namespace host {
class Physics;
class Navigation;
} // namespace host

namespace host {

struct World::Impl {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<GameObject*> roots;
    // Every live component in creation order, and the same split the ways
    // the frame loop and the engine parts walk them.
    std::vector<Component*> components;
    std::vector<Component*> fixedUpdates, updates, lateUpdates;
    std::vector<Component*> unstarted;
    std::unordered_map<const TypeInfo*, std::vector<Component*>> byType;
    const std::vector<Component*>& ofType(const TypeInfo& type) { return byType[&type]; }
    std::vector<GameObject*> pendingDestroy;
    std::vector<Ref<Component>> pendingComponentDestroy;
    struct TimedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<TimedDestroy> timedDestroys;

    Time time;
    Random random;
    Input input;
    std::unique_ptr<Audio> audio = std::make_unique<Audio>();
    std::unique_ptr<Application> app;
    // Owned by the engine, which outlives the world.
    AdvertService* adverts = nullptr;
    VideoAdService* videoAdverts = nullptr;
    Settings* settings = nullptr;
    // Last in every frame, after the scene switch: the engine's saves and output.
    std::vector<std::function<void()>> frameEnd;
    std::shared_ptr<Assets> assets = std::make_shared<Assets>();
    std::unique_ptr<engine::SceneSwitcher> scenes;
    std::vector<engine::Subsystem*> subsystems; // in frame order
    std::vector<std::unique_ptr<engine::Subsystem>> ownedSubsystems;
    // Set by the subsystems that provide them.
    Physics* physics = nullptr;
    Navigation* navigation = nullptr;

    engine::RoutineScheduler routines;
    engine::DelayedCalls delayedCalls;

    // Headless frame rate, used when no target frame rate is set.
    float runnerFrameRate = 60;
    engine::FrameClock clock;
    double fixedAccumulator = 0;
    std::unique_ptr<DebugDraw> debugDraw = std::make_unique<engine::DebugDrawRecorder>();
};

} // namespace host
