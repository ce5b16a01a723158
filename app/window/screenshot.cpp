#include "screenshot.h"

#include "gl.h"

#include <stb_image_write.h>

#include <stdexcept>
#include <vector>

namespace window {

void writeScreenshot(const std::filesystem::path& file, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom-up; a PNG's top-down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.c_str(), width, height, 3, pixels.data(), static_cast<int>(row)))
        throw std::runtime_error("cannot write the screenshot " + file.string());
}

} // namespace window
