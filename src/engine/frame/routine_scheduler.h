#pragma once
// Started routines and their waits; resumed once per frame.
#include "host/handle.h"
#include "host/routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Component;
class GameObject;
} // namespace host

namespace engine {

class RoutineScheduler {
public:
    struct Clock {
        int frame;
        double gameTime;
        double realTime;
    };

    ~RoutineScheduler();
    host::RoutineRef start(host::Component& owner, host::Routine routine, std::string name, const Clock& now);
    void stop(const host::Component& owner, std::string_view name);
    void stop(const host::RoutineRef& routine);
    void stopAll(const host::Component& owner);
    void stopAllOf(const host::GameObject& object);
    // Resumes every routine whose wait is over.
    void resumeDue(const Clock& now);
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<host::RoutineState> state;
        host::Handle owner;
        const host::GameObject* object;
        std::string name;
        int waitFrame; // frame in which the current wait began
    };
    void resume(size_t index, const Clock& now);
    void requestStop(Entry& e);
    std::vector<Entry> entries_;
};

} // namespace engine
