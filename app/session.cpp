/*
 * Plays one run from its options to its end, then saves the settings and returns the count of
 * failed scene loads.
 */
#include "session.h"

#include "run.h"

namespace app {

int runSession(const SessionOptions& options, std::ostream& out,
               const std::function<void(engine::Engine&)>& afterFrame) {
    Run run(options, options.script ? readScript(*options.script) : Script{}, out);
    // Leaves before anything is played or saved.
    if (!run.started()) return 0;
    if (afterFrame)
        run.play(options.limits, [&] { afterFrame(run.engine()); });
    else
        run.play(options.limits);
    run.saveSettings();
    return run.engine().scenes().failedLoads();
}

} // namespace app
