#pragma once
// One clear message for bad content: the file, the place in it, what is wrong.
// The parts stay apart so callers never take the message text to pieces.
#include "host/printable.h"

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    // A line of 0 means the fault belongs to the file as a whole.
    ContentError(const std::string& file, int line, int column, const std::string& message)
        : std::runtime_error(host::printable(
              file + (line > 0 ? ":" + std::to_string(line) + ":" + std::to_string(column) : "") + ": " +
              message)),
          file_(file), line_(line), column_(column), message_(message) {}

    const std::string& file() const { return file_; }
    int line() const { return line_; }
    int column() const { return column_; }
    const std::string& message() const { return message_; }

private:
    std::string file_;
    int line_;
    int column_;
    std::string message_;
};

} // namespace engine
