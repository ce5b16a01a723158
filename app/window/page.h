#pragma once
// The browser page around the module (web/index.html, web/page.js): the page
// logs when the first frame is drawn, and the settings file lives in the
// page's IndexedDB (mounted at /save before main), copied there after each
// frame whose commit changed it. Outside a browser these do nothing.
#include <filesystem>

namespace window {

// After each frame callback, with the settings file the run writes.
void pageFrameDone(const std::filesystem::path& settings);
// The play is over: the settings go to IndexedDB whether or not they changed.
void pageSaveSettings();

} // namespace window
