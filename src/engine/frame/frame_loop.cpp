#include "engine/frame/frame_loop.h"

#include "engine/content/scene_switcher.h"
#include "engine/frame/component_call.h"
#include "engine/host_access.h"
#include "engine/subsystem.h"
#include "engine/world/world_impl.h"
#include "engine/world/world_ops.h"
#include "host/debug_draw.h"
#include "host/reflect.h"

namespace engine {

using host::Component;

namespace {

// Calls the hook on every started, active and enabled component of `list`
// (the components whose kind has it). Components made during the pass wait
// for the next frame.
template <class F> void dispatch(const std::vector<Component*>& list, std::string_view hook, F&& call) {
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (HostAccess::started(*c) && c->isActiveAndEnabled()) callComponent(*c, hook, [&] { call(*c); });
    }
}

// Start hooks for the components that are ready; the rest keep waiting.
void runStarts(host::World::Impl& impl) {
    if (impl.unstarted.empty()) return;
    std::vector<Component*> ready;
    std::erase_if(impl.unstarted, [&](Component* c) {
        if (!c->isActiveAndEnabled()) return false;
        ready.push_back(c);
        return true;
    });
    for (Component* c : ready) {
        if (!host::Slots::resolve(c->handle()) || HostAccess::started(*c)) continue;
        HostAccess::started(*c) = true;
        if (c->type().hooks & host::HookStart) callComponent(*c, "start", [c] { c->start(); });
    }
}

} // namespace

void stepFrame(host::World& world) {
    host::World::Impl& impl = HostAccess::impl(world);
    host::Time& t = impl.time;
    impl.clock.beginFrame(t, impl.runnerFrameRate);
    impl.debugDraw->beginFrame(t.time());

    // 1. input
    impl.input.beginFrame(t.unscaledDeltaTime());
    // 2. start hooks
    runStarts(impl);
    // 3. physics steps
    impl.fixedAccumulator += t.deltaTime();
    while (impl.fixedAccumulator >= t.fixedDeltaTime() - 1e-7) {
        impl.fixedAccumulator -= t.fixedDeltaTime();
        FrameClock::setInFixedStep(t, true);
        dispatch(impl.fixedUpdates, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
        for (Subsystem* s : impl.subsystems)
            s->physicsStep(world, t.fixedDeltaTime());
        FrameClock::setInFixedStep(t, false);
    }
    // 4. frame hooks
    dispatch(impl.updates, "update", [](Component& c) { c.update(); });
    // 5. delayed calls, then routines
    impl.delayedCalls.runDue(t.time());
    impl.routines.resumeDue({t.frameCount(), t.time(), t.realTime()});
    // 6. animation and navigation
    for (Subsystem* s : impl.subsystems)
        s->animate(world, t.deltaTime());
    // 7. after-frame hooks
    dispatch(impl.lateUpdates, "lateUpdate", [](Component& c) { c.lateUpdate(); });
    // 8. end of frame
    flushDestroyed(world);
    impl.scenes->endOfFrame(world);
    for (const auto& hook : impl.frameEnd)
        hook();
}

} // namespace engine
