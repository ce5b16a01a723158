#include "screenshot.h"

#include "gl.h"

#include <stb_image_write.h>

#include <unistd.h>
#include <vector>

namespace window {

namespace {

std::string cannot(const std::filesystem::path& file, const std::string& why) {
    return "cannot write the screenshot " + file.string() + " (" + why + ")";
}

} // namespace

std::optional<std::string> screenshotProblem(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.filename().empty()) return cannot(file, "no file name");
    if (std::filesystem::exists(file, ec)) {
        if (!std::filesystem::is_regular_file(file, ec)) return cannot(file, "not a regular file");
        if (::access(file.c_str(), W_OK) != 0) return cannot(file, "not writable");
        return std::nullopt;
    }
    // A bare name such as shot.png has no parent path, so the current folder is checked.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, ec)) return cannot(file, "no folder " + folder.string());
    if (::access(folder.c_str(), W_OK) != 0) return cannot(file, "folder not writable");
    return std::nullopt;
}

void writeScreenshot(const std::filesystem::path& file, int width, int height) {
    // Read as RGBA, which WebGL 2 always takes (it may refuse RGB), and written as RGB.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<unsigned char> pixels(count * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c)
            pixels[i * 3 + c] = pixels[i * 4 + c];
    const size_t row = static_cast<size_t>(width) * 3;
    // OpenGL's rows run bottom-up; a PNG's top-down.
    stbi_flip_vertically_on_write(1);
    // The pictures are mostly flat colour: unfiltered rows come out about a tenth smaller than adaptive ones.
    stbi_write_force_png_filter = 0;
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(file.c_str(), width, height, 3, pixels.data(), static_cast<int>(row)))
        throw ScreenshotError(cannot(file, "the write failed"));
}

} // namespace window
