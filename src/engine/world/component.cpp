/*
 * Gives a component its link to the world: enable and disable hooks, routines and delayed calls.
 * Routines and delayed calls are held by the world's shared state, keyed by this component, so
 * those methods need an owner already set.
 */
#include "host/component.h"
#include "engine/world/world_impl.h"
#include "engine/world/world_ops.h"
#include "host/game_object.h"
#include "host/log.h"
#include "host/reflect.h"

namespace host {

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the hooks run, so a hook sees the new value and setting it again there returns
    // early.
    enabled_ = enabled;
    // Without an owner, while inactive or before awakening, only the flag changes and no hook is
    // delivered.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (enabled)
        engine::deliverEnable(*this);
    else
        engine::deliverDisable(*this);
}

RoutineRef Component::startRoutine(Routine routine, std::string name) {
    // An inactive owner gets a logged error and an empty reference, and the routine is dropped.
    if (!owner_->activeInHierarchy()) {
        logError("routine " + name + " not started: " + owner_->name() + " is inactive");
        return RoutineRef();
    }
    auto& impl = world().impl();
    const Time& t = impl.time;
    return impl.routines.start(*this, std::move(routine), std::move(name),
                               {t.frameCount(), t.time(), t.realTime()});
}

void Component::stopRoutine(std::string_view name) { world().impl().routines.stop(*this, name); }
void Component::stopRoutine(const RoutineRef& routine) { world().impl().routines.stop(routine); }
void Component::stopAllRoutines() { world().impl().routines.stopAll(*this); }

void Component::invoke(std::string_view operation, float delay) {
    // Due in game time: at time 10, a delay of 2.5 gives 12.5. The last argument is the repeat
    // interval, 0 here.
    world().impl().delayedCalls.add(*this, operation, world().time().time() + delay, 0);
}

void Component::invokeRepeating(std::string_view operation, float delay, float interval) {
    world().impl().delayedCalls.add(*this, operation, world().time().time() + delay, interval);
}

void Component::cancelInvoke(std::string_view operation) {
    world().impl().delayedCalls.cancel(*this, operation);
}
void Component::cancelInvoke() { world().impl().delayedCalls.cancelAll(*this); }
bool Component::isInvoking(std::string_view operation) const {
    return owner_->world().impl().delayedCalls.pending(*this, operation);
}

} // namespace host
