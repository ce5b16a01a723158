#include "session.h"

namespace app {

int runSession(const SessionOptions& options, std::ostream& out,
               const std::function<void(engine::Engine&)>& afterFrame) {
    const Script script = options.script ? readScript(*options.script) : Script{};
    engine::EngineOptions engineOptions;
    engineOptions.content = options.content;
    // Checked before the engine opens the settings, so a mistyped name leaves no database behind.
    engineOptions.startScene = options.scene;
    engineOptions.settings = options.settings;
    engineOptions.seed = options.seed;
    engineOptions.frameRate = options.fps;
    engineOptions.logEcho = &out;
    engine::Engine engine(engineOptions);
    engine.world().audio().setLogPlays(options.logSounds);

    ScriptRunner runner(engine, script, out);
    if (!runner.applyBefore()) return 0;
    engine.loadNow(options.scene ? *options.scene : engine.content()->bootstrapScene());
    if (afterFrame)
        runner.run(options.limits, [&] { afterFrame(engine); });
    else
        runner.run(options.limits);
    return engine.scenes().failedLoads();
}

} // namespace app
