#pragma once
// Errors the markup library raises to its caller. Everything else it reports
// through success flags and empty results.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace markup {

// A text that had to be a number (an identifier, a vector part) is not one.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& what) : std::runtime_error(what) {}
};

// A document file could not be read or written.
class IoError : public std::runtime_error {
public:
    IoError(const std::string& what, std::filesystem::path path)
        : std::runtime_error(what), path_(std::move(path)) {}
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace markup
