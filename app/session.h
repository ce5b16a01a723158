#pragma once
// One headless run: content, settings, script and scene from the command
// line, played to its end with the log and probes on `out`.
#include "session_options.h"

#include "engine/engine.h"

#include <functional>
#include <ostream>

namespace app {

// Throws ScriptError, engine::ContentError or engine::SettingsError for a
// start that cannot go ahead; nothing is written to the settings then.
// Returns how many scene loads asked for during the run failed (each one is
// in the log). Throws engine::SettingsNotSaved when the run's last writes
// could not be saved at its end.
int runSession(const SessionOptions& options, std::ostream& out,
               const std::function<void(engine::Engine&)>& afterFrame = {});

} // namespace app
