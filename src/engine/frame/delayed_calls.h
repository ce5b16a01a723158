#pragma once
// Calls of a component's operations by name, due at a game time.
#include "host/handle.h"

#include <compare>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace host {
class Component;
}

namespace engine {

class DelayedCalls {
public:
    void add(host::Component& owner, std::string_view operation, double due, float interval);
    void cancel(const host::Component& owner, std::string_view operation);
    void cancelAll(const host::Component& owner);
    bool pending(const host::Component& owner, std::string_view operation) const;
    // Runs the calls due at `now` that were queued before this pass: earliest
    // first, calls due together in the order they were requested.
    void runDue(double now);
    size_t size() const { return queue_.size(); }

private:
    struct Key {
        double due;
        std::uint64_t serial; // request order
        auto operator<=>(const Key&) const = default;
    };
    struct Call {
        host::Handle owner;
        std::string operation;
        float interval; // 0: once
    };
    using OwnerKey = std::pair<std::uint64_t, Key>;
    static std::uint64_t ownerId(host::Handle h) { return std::uint64_t{h.index} << 32 | h.generation; }
    // The first of an owner's entries in `byOwner_`.
    static OwnerKey firstOf(const host::Component& owner);
    void insert(Key key, Call call);
    void erase(std::map<Key, Call>::iterator it);

    std::map<Key, Call> queue_;
    // Every call by owner, so cancelling and asking walk only the owner's calls.
    std::set<OwnerKey> byOwner_;
    std::uint64_t next_ = 0;
};

} // namespace engine
