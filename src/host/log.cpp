/*
 * Routes each entry through one global pointer, read afresh on every write.
 */
#include "host/log.h"

#include <iostream>

namespace host {

namespace {
// Not owned: replacing it deletes nothing, so uninstall a sink before destroying it.
LogSink* g_sink = nullptr;
} // namespace

void installLogSink(LogSink* sink) { g_sink = sink; }

LogSink* installedLogSink() { return g_sink; }

void logWrite(LogLevel level, std::string_view text) {
    if (g_sink) {
        g_sink->write(level, text);
        return;
    }
    std::cerr << (level == LogLevel::Error     ? "error: "
                  : level == LogLevel::Warning ? "warning: "
                                               : "")
              << text << '\n';
}

} // namespace host
