#pragma once
// The frame drawn so far, before the swap, written as a PNG.
#include <filesystem>

namespace window {

// Throws std::runtime_error naming the file when it cannot be written.
void writeScreenshot(const std::filesystem::path& file, int width, int height);

} // namespace window
