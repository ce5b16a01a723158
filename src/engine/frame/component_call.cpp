/*
 * Turns a caught exception into one logged error line, rethrowing it to get at its message; a
 * thrown value outside std::exception gets a fixed text.
 */
#include "engine/frame/component_call.h"

#include "host/log.h"
#include "host/reflect.h"

#include <string>

namespace engine {

namespace {

// `error` must hold an exception, since rethrowing a null pointer is undefined.
std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace

void reportComponentFault(std::string_view kind, std::string_view operation, std::exception_ptr error) {
    host::logError(std::string(kind) + "." + std::string(operation) + ": " + describe(error));
}

void reportComponentFault(const host::Component& c, std::string_view operation, std::exception_ptr error) {
    reportComponentFault(c.type().name, operation, error);
}

} // namespace engine
