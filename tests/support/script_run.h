#pragma once
// A run as `triform run` makes it, in-process, for the programs that link the
// app's core: a test context whose log is printed, with the probes, into one
// text the test compares.
#include "script.h"
#include "script_runner.h"
#include "support/world_fixture.h"

#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace testing_support {

namespace detail {
// Made before the context, which echoes its log into it from the first open.
struct Printed {
    std::ostringstream text;
};
} // namespace detail

class ScriptRun : private detail::Printed, public TestContext {
public:
    explicit ScriptRun(ContextOptions options = {}) : TestContext(echoed(std::move(options), text)) {}

    // Plays `script` on `scene` (JSON text, or a content scene's name): the
    // `before` lines, then the scene loads, then frames until the script is
    // over. Returns all the run has printed so far.
    std::string play(std::string_view script, const std::string& scene) {
        const app::Script parsed = app::parseScript(script, "script.txt");
        app::ScriptRunner runner(engine(), parsed, text);
        if (runner.applyBefore()) {
            load(scene);
            runner.run({});
        }
        return text.str();
    }

private:
    static ContextOptions echoed(ContextOptions options, std::ostream& out) {
        options.logEcho = &out;
        return options;
    }
};

} // namespace testing_support
