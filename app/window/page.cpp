#include "page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <system_error>
#endif

namespace window {

#ifdef __EMSCRIPTEN__

namespace {

struct FileStamp {
    std::filesystem::file_time_type written{};
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

// SQLite rewrites the file on each commit; a file of the same size written in the same millisecond is the
// one commit it could miss, and the next commit or the end of the play copies it.
FileStamp stamp(const std::filesystem::path& file) {
    std::error_code ec;
    FileStamp s;
    s.written = std::filesystem::last_write_time(file, ec);
    s.size = std::filesystem::file_size(file, ec);
    return s;
}

} // namespace

void pageFrameDone(const std::filesystem::path& settings) {
    static bool drawn = false;
    static FileStamp saved;
    if (!drawn) {
        drawn = true;
        EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
        saved = stamp(settings);
    }
    if (const FileStamp now = stamp(settings); !(now == saved)) {
        saved = now;
        pageSaveSettings();
    }
}

void pageSaveSettings() { EM_ASM(if (Module.saveSettings) Module.saveSettings();); }

#else

void pageFrameDone(const std::filesystem::path&) {}
void pageSaveSettings() {}

#endif

} // namespace window
