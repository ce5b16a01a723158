/*
 * Holds the calls in one flat list in the order they were added. Cancelling only marks an entry;
 * marked entries leave the list in the sweep that ends `runDue`, so an operation that cancels
 * during a pass shifts nothing under the loop.
 */
#include "engine/delayed_calls.h"

#include "host/component.h"
#include "host/log.h"
#include "host/reflect.h"

#include <algorithm>

namespace engine {

void DelayedCalls::add(host::Component& owner, std::string_view operation, double due, float interval) {
    calls_.push_back({owner.handle(), std::string(operation), due, interval, next_++});
}

void DelayedCalls::cancel(const host::Component& owner, std::string_view operation) {
    for (Call& c : calls_)
        if (c.owner == owner.handle() && c.operation == operation) c.cancelled = true;
}

void DelayedCalls::cancelAll(const host::Component& owner) {
    for (Call& c : calls_)
        if (c.owner == owner.handle()) c.cancelled = true;
}

bool DelayedCalls::pending(const host::Component& owner, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == owner.handle() && c.operation == operation;
    });
}

void DelayedCalls::runDue(double now) {
    // Earliest first; calls due together keep the order they were made in.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const Call& c : calls_)
        if (!c.cancelled && c.due <= now) due.emplace_back(c.due, c.order);
    std::sort(due.begin(), due.end());
    // Each call is found again by its unique `order`, since an operation that adds a call can make
    // the vector reallocate and leave iterators dangling.
    for (const auto& [when, order] : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(),
                               [order = order](const Call& c) { return c.order == order; });
        if (it == calls_.end() || it->cancelled) continue;
        auto* owner = static_cast<host::Component*>(host::Slots::resolve(it->owner));
        if (!owner) {
            it->cancelled = true;
            continue;
        }
        const std::string operation = it->operation;
        // Settled before the operation runs, so the operation can cancel its own repeat. The next
        // time counts from the due time, not from `now`: due at 1.0 with interval 0.5 and run at
        // 1.7, it moves to 1.5 and runs again in the next pass, once per pass until it has caught
        // up.
        if (it->interval > 0)
            it->due += it->interval;
        else
            it->cancelled = true;
        const host::OperationInfo* op = owner->type().operation(operation);
        if (!op) {
            host::logError("no operation " + owner->type().name + "." + operation + " to call");
            continue;
        }
        op->call(owner, host::Value());
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

} // namespace engine
