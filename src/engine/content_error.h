#pragma once
// One clear message for bad content: the file, the place in it, what is wrong.
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, int line, int column, const std::string& what)
        : std::runtime_error(file +
                             (line > 0 ? ":" + std::to_string(line) + ":" + std::to_string(column) : "") +
                             ": " + what) {}
};

} // namespace engine
