#pragma once
// The one way the engine calls into component code: hooks, delayed calls,
// bound operations, contact hooks and routines. A throw is logged as the
// error entry "Kind.operation: what" and the caller goes on, so one faulty
// component never ends the frame or the run.
#include <exception>
#include <string_view>
#include <utility>

namespace host {
class Component;
}

namespace engine {

void reportComponentFault(std::string_view kind, std::string_view operation, std::exception_ptr error);
std::string_view kindName(const host::Component& c);

// True when `body` returned normally.
template <class F> bool callComponent(std::string_view kind, std::string_view operation, F&& body) {
    try {
        body();
        return true;
    } catch (...) {
        reportComponentFault(kind, operation, std::current_exception());
        return false;
    }
}

template <class F> bool callComponent(const host::Component& c, std::string_view operation, F&& body) {
    return callComponent(kindName(c), operation, std::forward<F>(body));
}

} // namespace engine
