/*
 * Lends out the installed settings store without owning it; installing null brings the in-memory
 * one back.
 */
#include "host/settings.h"
#include "host/memory_settings.h"

namespace host {

namespace {
Settings* g_settings = nullptr;
} // namespace

Settings& settings() {
    static MemorySettings fallback;
    return g_settings ? *g_settings : fallback;
}

void installSettings(Settings* store) { g_settings = store; }

} // namespace host
