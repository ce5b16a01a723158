#pragma once
// The frame drawn so far, before the swap, written as a PNG.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace window {

// "cannot write the screenshot FILE (why)".
class ScreenshotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why `file` could not be written, checked before a run so that a typo does
// not cost the whole run; none when it looks writable.
std::optional<std::string> screenshotProblem(const std::filesystem::path& file);

// Throws ScreenshotError when it cannot be written.
void writeScreenshot(const std::filesystem::path& file, int width, int height);

} // namespace window
