#pragma once
// The one way the engine calls into component code: hooks, delayed calls,
// bound operations, contact hooks and routines. A throw is logged as the
// error entry "Kind.operation: what" and the caller goes on, so one faulty
// component never ends the frame or the run.
#include <exception>
#include <string_view>

namespace host {
class Component;
}

namespace engine {

void reportComponentFault(std::string_view kind, std::string_view operation, std::exception_ptr error);
void reportComponentFault(const host::Component& c, std::string_view operation, std::exception_ptr error);

// `who` is the component called, or the name of its kind. True when `body`
// returned normally.
template <class Who, class F> bool callComponent(const Who& who, std::string_view operation, F&& body) {
    try {
        body();
        return true;
    } catch (...) {
        reportComponentFault(who, operation, std::current_exception());
        return false;
    }
}

} // namespace engine
