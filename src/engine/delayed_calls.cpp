#include "engine/delayed_calls.h"

#include "engine/component_call.h"
#include "host/component.h"
#include "host/log.h"
#include "host/reflect.h"

#include <algorithm>

namespace engine {

void DelayedCalls::insert(Key key, Call call) {
    byOwner_[ownerKey(call.owner)].push_back(key);
    queue_.emplace(key, std::move(call));
}

void DelayedCalls::erase(std::map<Key, Call>::iterator it) {
    const auto owner = byOwner_.find(ownerKey(it->second.owner));
    if (owner != byOwner_.end()) {
        std::erase(owner->second, it->first);
        if (owner->second.empty()) byOwner_.erase(owner);
    }
    queue_.erase(it);
}

void DelayedCalls::add(host::Component& owner, std::string_view operation, double due, float interval) {
    insert({due, next_++}, {owner.handle(), std::string(operation), interval});
}

void DelayedCalls::cancel(const host::Component& owner, std::string_view operation) {
    const auto found = byOwner_.find(ownerKey(owner.handle()));
    if (found == byOwner_.end()) return;
    const std::vector<Key> keys = found->second;
    for (const Key& k : keys) {
        const auto it = queue_.find(k);
        if (it != queue_.end() && it->second.operation == operation) erase(it);
    }
}

void DelayedCalls::cancelAll(const host::Component& owner) {
    const auto found = byOwner_.find(ownerKey(owner.handle()));
    if (found == byOwner_.end()) return;
    for (const Key& k : found->second)
        queue_.erase(k);
    byOwner_.erase(found);
}

bool DelayedCalls::pending(const host::Component& owner, std::string_view operation) const {
    const auto found = byOwner_.find(ownerKey(owner.handle()));
    if (found == byOwner_.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(), [&](const Key& k) {
        const auto it = queue_.find(k);
        return it != queue_.end() && it->second.operation == operation;
    });
}

void DelayedCalls::runDue(double now) {
    // Fixed before any call runs: calls queued or rescheduled by this pass wait for the next.
    std::vector<Key> due;
    for (auto it = queue_.begin(); it != queue_.end() && it->first.due <= now; ++it)
        due.push_back(it->first);
    for (const Key& key : due) {
        const auto it = queue_.find(key);
        if (it == queue_.end()) continue; // cancelled by an earlier call of this pass
        Call call = it->second;
        erase(it);
        auto* owner = static_cast<host::Component*>(host::Slots::resolve(call.owner));
        if (!owner) continue;
        if (call.interval > 0) insert({key.due + call.interval, key.serial}, call);
        const host::OperationInfo* op = owner->type().operation(call.operation);
        if (!op) {
            host::logError("no operation " + owner->type().name + "." + call.operation + " to call");
            continue;
        }
        callComponent(*owner, call.operation, [&] { op->call(owner, host::Value()); });
    }
}

} // namespace engine
