#pragma once
// The command line of `triform`: which sub-command and its options.
#include "session_options.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

// Bad usage; the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Verb { Help, Demo, Run, Play, Cml };

// What `triform play` adds to a session: the window and what to capture.
struct PlayOptions {
    int width = 1280;
    int height = 720;
    struct Screenshot {
        double at = 0; // unscaled seconds
        std::string file;
    };
    std::vector<Screenshot> screenshots;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    bool stats = false;                          // frame time split printed when the window closes
    bool unpaced = false;                        // live frames as fast as they come, for benchmarks
    std::optional<std::filesystem::path> record; // live play written down as a runner script
};

struct CommandLine {
    Verb verb = Verb::Help;
    SessionOptions session;
    PlayOptions play;
    bool settingsGiven = false;
    bool contentGiven = false;
    std::vector<std::string> cmlArgs;
    std::string help; // the usage that --help prints
};

// `args` are the words after the program name. Throws UsageError.
CommandLine parseCommandLine(const std::vector<std::string>& args);

extern const std::string kUsage;

} // namespace app
