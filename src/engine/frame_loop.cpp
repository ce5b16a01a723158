#include "engine/host_access.h"
#include "engine/scene_switcher.h"
#include "engine/subsystem.h"
#include "engine/world_impl.h"
#include "engine/world_ops.h"
#include "host/reflect.h"

namespace host {

namespace {

// Calls the hook on every started, active and enabled component of `list`
// (the components whose kind has it). Components made during the pass wait
// for the next frame.
template <class F> void dispatch(const std::vector<Component*>& list, F&& call) {
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (engine::HostAccess::started(*c) && c->isActiveAndEnabled()) call(*c);
    }
}

// Start hooks for the components that are ready; the rest keep waiting.
void runStarts(World::Impl& impl) {
    if (impl.unstarted.empty()) return;
    std::vector<Component*> ready;
    std::erase_if(impl.unstarted, [&](Component* c) {
        if (!c->isActiveAndEnabled()) return false;
        ready.push_back(c);
        return true;
    });
    for (Component* c : ready) {
        if (!host::Slots::resolve(c->handle()) || engine::HostAccess::started(*c)) continue;
        engine::HostAccess::started(*c) = true;
        if (c->type().hooks & HookStart) c->start();
    }
}

} // namespace

void World::step() {
    Impl& impl = *impl_;
    Time& t = impl.time;

    const float frame =
        t.targetFrameRate_ > 0 ? 1.0f / static_cast<float>(t.targetFrameRate_) : 1.0f / impl.runnerFrameRate;
    const float real = impl.realFrameTime ? impl.realFrameTime() : frame;
    t.frameCount_ += 1;
    t.unscaledDeltaTime_ = real;
    t.deltaTime_ = std::min(frame * t.timeScale_, Time::kMaxFrameGameTime);
    t.time_ += t.deltaTime_;
    t.realTime_ += real;

    // 1. input
    impl.input.beginFrame(real);
    // 2. start hooks
    runStarts(impl);
    // 3. physics steps
    fixedAccumulator_ += t.deltaTime_;
    while (fixedAccumulator_ >= t.fixedDeltaTime_ - 1e-7) {
        fixedAccumulator_ -= t.fixedDeltaTime_;
        t.inFixedStep_ = true;
        dispatch(impl.fixedUpdates, [](Component& c) { c.fixedUpdate(); });
        for (engine::Subsystem* s : impl.subsystems)
            s->physicsStep(*this, t.fixedDeltaTime_);
        t.inFixedStep_ = false;
    }
    // 4. frame hooks
    dispatch(impl.updates, [](Component& c) { c.update(); });
    // 5. delayed calls, then routines
    impl.delayedCalls.runDue(t.time_);
    impl.routines.resumeDue({t.frameCount_, t.time_, t.realTime_});
    // 6. animation and navigation
    for (engine::Subsystem* s : impl.subsystems)
        s->animate(*this, t.deltaTime_);
    // 7. after-frame hooks
    dispatch(impl.lateUpdates, [](Component& c) { c.lateUpdate(); });
    // 8. end of frame
    engine::flushDestroyed(*this);
    impl.scenes->endOfFrame(*this);
}

} // namespace host
