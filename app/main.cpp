/*
 * Turns the command line into one run and its outcome into an exit status. `bake`, `check` and
 * `content` are recognised from the first argument alone; everything else goes through the parser
 * and then `start`, which fills in missing content and settings before the demo, the script run or
 * the window begins. Failures thrown on the way become a status in `main`: 2 for a request that
 * cannot be carried out, 3 for settings that were not saved, 1 for other exceptions.
 */
#include "bake_command.h"
#include "check_command.h"
#include "cml_command.h"
#include "command_line.h"
#include "content_command.h"
#include "demo.h"
#include "script.h"
#include "session.h"

#include "engine/content/content_error.h"
#include "engine/services/sqlite_settings.h"
#include "host/printable.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include <unistd.h>

#ifdef TRIFORM_WINDOW
#include "play.h"
#endif

namespace {

std::filesystem::path executablePath(const char* argv0) {
    std::error_code ec;
    // The link names the real binary even when it was started through PATH or a symlink; argv[0]
    // is the fallback where the link cannot be read.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(argv0) : self;
}

// One message on stderr, after whatever the run already printed.
int fail(const std::string& message, int status) {
    std::cout.flush();
    std::cerr << host::printable(message) << '\n';
    return status;
}

#ifndef TRIFORM_WINDOW
// The window lives in its own executable so that no other command loads its libraries. Returns only when
// it cannot be run.
int execPlay(char** argv) {
    const std::filesystem::path play = executablePath(argv[0]).parent_path() / "triform-play";
    // A successful execv replaces this process, and text still in the buffer would vanish with it.
    std::cout.flush();
    execv(play.c_str(), argv);
    // Reached only on failure. errno is copied first because the stream output below may change
    // it.
    const int error = errno;
    std::cerr << "triform: play needs " << host::printable(play.string()) << ", which "
              << (error == ENOENT ? "is missing" : "cannot be run: " + std::string(std::strerror(error)))
              << " (it is built where SDL2, OpenGL, imgui and stb are found); try triform demo\n";
    return 2;
}
#endif

int start(app::CommandLine& cl, char** argv) {
    const char* argv0 = argv[0];
    using app::Verb;
    switch (cl.verb) {
    case Verb::Help:
        std::cout << (cl.help.empty() ? app::kUsage : cl.help);
        return 0;
    case Verb::Cml:
        return runCmlCommand(cl.cmlArgs, std::cout, std::cerr);
    // Without the window build, play leaves here for the other executable; with it, the case drops
    // through to the shared break and runs once the defaults are set.
    case Verb::Play:
#ifndef TRIFORM_WINDOW
        return execPlay(argv);
#endif
    case Verb::Demo:
    case Verb::Run:
        break;
    }
    if (!cl.contentGiven) cl.session.content = engine::Content::locate(executablePath(argv0));
    // The demo repeats from a clean slate unless asked to keep its settings.
    if (!cl.settingsGiven)
        cl.session.settings = cl.verb == Verb::Demo ? ":memory:" : engine::defaultSettingsPath().string();
#ifdef TRIFORM_WINDOW
    // Has to follow the defaults above, since the window gets its content and settings through
    // `cl`.
    if (cl.verb == Verb::Play) return window::runPlay(cl, std::cout, std::cerr);
#endif
    if (cl.verb == Verb::Demo) {
        app::runDemo(cl.session, std::cout);
        return 0;
    }
    // A level that never started is a failed run even though the script went on.
    if (const int failed = app::runSession(cl.session, std::cout))
        return fail("triform: " + std::to_string(failed) + (failed == 1 ? " scene load" : " scene loads") +
                        " failed during the run (see the log)",
                    2);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Must precede all stream output. From here cout keeps its own buffer, hence the flushes
    // before messages on stderr and at the end.
    std::ios::sync_with_stdio(false);
    int status = 0;
    try {
        if (argc > 1 && std::string_view(argv[1]) == "bake") {
            status = runBakeCommand({argv + 2, argv + argc}, engine::Content::locate(executablePath(argv[0])),
                                    std::cout, std::cerr);
        } else if (argc > 1 && std::string_view(argv[1]) == "check") {
            status = runCheckCommand({argv + 2, argv + argc},
                                     engine::Content::locate(executablePath(argv[0])), std::cout, std::cerr);
        } else if (argc > 1 && std::string_view(argv[1]) == "content") {
            status =
                runContentCommand({argv + 2, argv + argc}, engine::Content::locate(executablePath(argv[0])),
                                  std::cout, std::cerr);
        } else {
            app::CommandLine cl = app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
            status = start(cl, argv);
        }
    } catch (const app::UsageError& e) {
        return fail("triform: " + std::string(e.what()) + " (see triform --help)", 2);
    } catch (const app::ScriptError& e) {
        return fail(e.what(), 2);
    } catch (const engine::ContentError& e) {
        return fail(e.what(), 2);
    } catch (const engine::SettingsNotSaved& e) {
        return fail(e.what(), 3);
    } catch (const engine::SettingsError& e) {
        return fail(e.what(), 2);
    } catch (const std::exception& e) {
        // Handlers are tried in order, so the general one stays last.
        return fail("triform: " + std::string(e.what()), 1);
    }
    std::cout.flush();
    return status;
}
