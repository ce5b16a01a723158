#pragma once
// One headless run: content, settings, script and scene from the command
// line, played to its end with the log and probes on `out`.
#include "script.h"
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
    std::optional<std::string> scene; // default: see startScene()
    std::optional<std::filesystem::path> script;
    RunLimits limits;
    bool logSounds = false; // a log line for every clip played
};

// The scene a run starts in: the SCENE argument, else the scene the script
// names, else none (the content's bootstrap scene).
std::optional<std::string> startScene(const SessionOptions& options, const Script& script);

// Throws ScriptError, engine::ContentError or engine::SettingsError for a
// start that cannot go ahead; nothing is written to the settings then.
void runSession(const SessionOptions& options, std::ostream& out,
                const std::function<void(engine::Engine&)>& afterFrame = {});

} // namespace app
