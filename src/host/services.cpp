/*
 * Holds the process-wide settings, text resources and log sink as plain pointers it never deletes,
 * so an installed object must stay alive until it is replaced or null is installed.
 */
#include "host/log.h"
#include "host/memory_settings.h"
#include "host/resources.h"

#include <iostream>

namespace host {

namespace {

Settings* g_settings = nullptr;
TextResources* g_resources = nullptr;
LogSink* g_sink = nullptr;

class NoResources : public TextResources {
public:
    std::optional<std::string> loadText(std::string_view) const override { return std::nullopt; }
};

} // namespace

Settings& settings() {
    // Values written here are not carried into a store installed later; they answer again once
    // null is installed.
    static MemorySettings fallback;
    return g_settings ? *g_settings : fallback;
}

void installSettings(Settings* store) { g_settings = store; }

TextResources& textResources() {
    static NoResources none;
    return g_resources ? *g_resources : none;
}

void installTextResources(TextResources* resources) { g_resources = resources; }

void installLogSink(LogSink* sink) { g_sink = sink; }

LogSink* installedLogSink() { return g_sink; }

void logWrite(LogLevel level, std::string_view text) {
    if (g_sink) {
        g_sink->write(level, text);
        return;
    }
    // With no sink, levels other than Error and Warning print without a prefix.
    std::cerr << (level == LogLevel::Error     ? "error: "
                  : level == LogLevel::Warning ? "warning: "
                                               : "")
              << text << '\n';
}

} // namespace host
