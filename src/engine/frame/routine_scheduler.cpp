/*
 * Runs coroutines piecewise across frames, with one entry per routine. start runs a routine at
 * once up to its first suspension, and resumeDue continues it on a later pass when its wait is
 * over. The stop calls mark matching routines by name, reference, component or object. Finished
 * entries stay in the list until the end of resumeDue, so an index keeps its meaning while a
 * routine starts or stops others.
 */
#include "engine/frame/routine_scheduler.h"

#include "engine/frame/component_call.h"
#include "host/component.h"
#include "host/game_object.h"

#include <algorithm>

namespace engine {

using host::RoutineState;
using host::WaitKind;

namespace {

// Clearing the handle makes a second call harmless. The state itself lives on in any RoutineRef,
// where `finished` tells a routine waiting on this one that it may go on.
void destroyFrame(RoutineState& s) {
    if (s.coroutine) s.coroutine.destroy();
    s.coroutine = {};
    s.finished = true;
}

} // namespace

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_)
        destroyFrame(*e.state);
}

host::RoutineRef RoutineScheduler::start(host::Component& owner, host::Routine routine, std::string name,
                                         const Clock& now) {
    auto state = std::make_shared<RoutineState>();
    static std::uint64_t nextId = 1;
    state->id = nextId++;
    state->coroutine = routine.release();
    // An empty routine gets no entry: the caller receives a reference that is already finished.
    if (!state->coroutine) {
        state->finished = true;
        return host::RoutineRef(state);
    }
    entries_.push_back({state, owner.handle(), &owner.gameObject(), std::move(name), now.frame});
    resume(entries_.size() - 1, now);
    return host::RoutineRef(state);
}

void RoutineScheduler::resume(size_t index, const Clock& now) {
    // The entry may move if the routine starts others; keep the state alive locally.
    std::shared_ptr<RoutineState> state = entries_[index].state;
    state->running = true;
    state->coroutine.resume();
    state->running = false;
    auto& promise = state->coroutine.promise();
    // Read before the coroutine is destroyed, because the promise lives inside its frame. The
    // owner is looked up again by handle, since the routine may have destroyed it while running.
    if (promise.error) {
        const Entry& e = entries_[index];
        const auto* owner = static_cast<const host::Component*>(host::Slots::resolve(e.owner));
        const std::string_view operation = e.name.empty() ? std::string_view("routine") : e.name;
        if (owner)
            reportComponentFault(*owner, operation, promise.error);
        else
            reportComponentFault("Component", operation, promise.error);
        promise.error = nullptr;
        destroyFrame(*state);
        return;
    }
    if (state->coroutine.done() || state->stopRequested) {
        destroyFrame(*state);
        return;
    }
    host::Wait& w = promise.wait;
    // A length becomes a point in time at the moment of suspension: 2 seconds begun at game time
    // 10 end at 12.
    if (w.kind == WaitKind::GameTime) w.until = now.gameTime + w.seconds;
    if (w.kind == WaitKind::RealTime) w.until = now.realTime + w.seconds;
    entries_[index].waitFrame = now.frame;
}

void RoutineScheduler::requestStop(Entry& e) {
    e.state->stopRequested = true;
    // A running routine is destroyed when it next suspends.
    if (!e.state->running) destroyFrame(*e.state);
}

void RoutineScheduler::stop(const host::Component& owner, std::string_view name) {
    for (Entry& e : entries_)
        if (e.owner == owner.handle() && e.name == name && !e.state->finished) requestStop(e);
}

void RoutineScheduler::stop(const host::RoutineRef& routine) {
    for (Entry& e : entries_)
        if (e.state == routine.state() && !e.state->finished) requestStop(e);
}

void RoutineScheduler::stopAll(const host::Component& owner) {
    for (Entry& e : entries_)
        if (e.owner == owner.handle() && !e.state->finished) requestStop(e);
}

void RoutineScheduler::stopAllOf(const host::GameObject& object) {
    for (Entry& e : entries_)
        if (e.object == &object && !e.state->finished) requestStop(e);
}

void RoutineScheduler::resumeDue(const Clock& now) {
    // Routines started during this pass lie beyond `count`. They have already run their first part
    // in start.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *entries_[i].state;
        if (s.finished || s.running) continue;
        if (!host::Slots::resolve(entries_[i].owner)) {
            destroyFrame(s);
            continue;
        }
        const host::Wait& w = s.coroutine.promise().wait;
        bool due = false;
        switch (w.kind) {
        case WaitKind::None:
        case WaitKind::Frame:
            // Strictly later, so a routine that suspended in frame 7 resumes in frame 8 at the
            // earliest, even after a timed wait of 0 seconds.
            due = now.frame > entries_[i].waitFrame;
            break;
        case WaitKind::GameTime:
            due = now.frame > entries_[i].waitFrame && now.gameTime >= w.until;
            break;
        case WaitKind::RealTime:
            due = now.frame > entries_[i].waitFrame && now.realTime >= w.until;
            break;
        case WaitKind::Routine:
            // There is no frame check here: if the other routine finished earlier in this same
            // pass, the waiting one goes on at once. A wait on nothing is over immediately.
            due = !w.other || w.other->finished;
            break;
        }
        if (due) resume(i, now);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.state->finished; });
}

} // namespace engine
