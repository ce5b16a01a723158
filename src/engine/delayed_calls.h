#pragma once
// Calls of a component's operations by name, due at a game time.
#include "host/handle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    // Runs the calls due at `now` that were queued before this pass.
    void runDue(double now);

private:
    struct Call {
        host::Handle owner;
        std::string operation;
        double due;
        float interval; // 0: once
        std::uint64_t order;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
    std::uint64_t next_ = 0;
};

} // namespace engine
