#pragma once
// What a run is started with, from the command line; no engine header, so a
// front end reads these without one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct RunLimits {
    std::optional<int> frames;
    std::optional<double> seconds; // unscaled
};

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

} // namespace app
