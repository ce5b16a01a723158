#pragma once
// One headless run: content, settings, script and scene from the command
// line, played to its end with the log and probes on `out`.
#include "script_runner.h"

#include "engine/engine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace app {

struct SessionOptions {
    std::filesystem::path content;
    std::string settings;
    std::uint64_t seed = 1;
    float fps = 60;
    std::optional<std::string> scene; // default: the content's bootstrap scene
    std::optional<std::filesystem::path> script;
    RunLimits limits;
    bool logSounds = false; // a log line for every clip played
};

// Throws ScriptError, engine::ContentError or engine::SettingsError for a
// start that cannot go ahead; nothing is written to the settings then.
// Returns how many scene loads asked for during the run failed (each one is
// in the log).
int runSession(const SessionOptions& options, std::ostream& out,
               const std::function<void(engine::Engine&)>& afterFrame = {});

} // namespace app
