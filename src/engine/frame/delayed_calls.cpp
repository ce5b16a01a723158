/*
 * Keeps the calls in a map ordered by due time and then serial, with a second index ordered by
 * owner. Each call stands in both, so whatever adds or removes one must change both. `runDue`
 * lists the due keys first and looks each up again when its turn comes, which lets operations add
 * and cancel calls during the pass.
 */
#include "engine/frame/delayed_calls.h"

#include "engine/frame/component_call.h"
#include "host/component.h"
#include "host/log.h"
#include "host/reflect.h"

#include <cmath>
#include <limits>
#include <vector>

namespace engine {

// Minus infinity with serial 0 sorts no later than any key the owner can have, so `lower_bound`
// lands on the owner's first call.
DelayedCalls::OwnerKey DelayedCalls::firstOf(const host::Component& owner) {
    return {ownerId(owner.handle()), {-std::numeric_limits<double>::infinity(), 0}};
}

void DelayedCalls::insert(Key key, Call call) {
    byOwner_.insert({ownerId(call.owner), key});
    queue_.emplace(key, std::move(call));
}

void DelayedCalls::erase(std::map<Key, Call>::iterator it) {
    // The index entry goes first: its key is read through `it`, which erasing from the queue
    // invalidates.
    byOwner_.erase({ownerId(it->second.owner), it->first});
    queue_.erase(it);
}

void DelayedCalls::add(host::Component& owner, std::string_view operation, double due, float interval) {
    // A time that is not a number has no place in the queue's order.
    if (std::isnan(due)) {
        host::logError("delayed call " + owner.type().name + "." + std::string(operation) +
                       ": the delay is not a number");
        return;
    }
    insert({due, next_++}, {owner.handle(), std::string(operation), interval});
}

void DelayedCalls::cancel(const host::Component& owner, std::string_view operation) {
    const OwnerKey first = firstOf(owner);
    for (auto it = byOwner_.lower_bound(first); it != byOwner_.end() && it->first == first.first;) {
        const auto call = queue_.find(it->second);
        // Stepped on before the erase, which removes the index entry that `it` was standing on.
        ++it;
        if (call->second.operation == operation) erase(call);
    }
}

void DelayedCalls::cancelAll(const host::Component& owner) {
    const OwnerKey first = firstOf(owner);
    auto it = byOwner_.lower_bound(first);
    while (it != byOwner_.end() && it->first == first.first) {
        queue_.erase(it->second);
        it = byOwner_.erase(it);
    }
}

bool DelayedCalls::pending(const host::Component& owner, std::string_view operation) const {
    const OwnerKey first = firstOf(owner);
    for (auto it = byOwner_.lower_bound(first); it != byOwner_.end() && it->first == first.first; ++it)
        if (queue_.find(it->second)->second.operation == operation) return true;
    return false;
}

void DelayedCalls::runDue(double now) {
    // Fixed before any call runs: calls queued or rescheduled by this pass wait for the next.
    std::vector<Key> due;
    // The map is sorted by due time, so the scan can stop at the first call that is not due.
    for (auto it = queue_.begin(); it != queue_.end() && it->first.due <= now; ++it)
        due.push_back(it->first);
    for (const Key& key : due) {
        const auto it = queue_.find(key);
        if (it == queue_.end()) continue; // cancelled by an earlier call of this pass
        // Copied out and removed before anything runs, so a call whose owner is gone is dropped
        // simply by moving on.
        Call call = it->second;
        erase(it);
        auto* owner = static_cast<host::Component*>(host::Slots::resolve(call.owner));
        if (!owner) continue;
        // Queued again before the operation runs, so the operation can cancel its own repeat. The
        // time counts from the due time and the serial is kept: due at 2.0 with interval 0.5 and
        // run at 3.1, it goes back in at 2.5 for the next pass.
        if (call.interval > 0) insert({key.due + call.interval, key.serial}, call);
        const host::OperationInfo* op = owner->type().operation(call.operation);
        if (!op) {
            host::logError("no operation " + owner->type().name + "." + call.operation + " to call");
            continue;
        }
        // A throw is logged and the pass goes on; a repeat queued above stays queued.
        callComponent(*owner, call.operation, [&] { op->call(owner, host::Value()); });
    }
}

} // namespace engine
