#pragma once
// A screenshot read back as RGB pixels, for the window tests.
#include <stb_image.h>

#include <cstddef>
#include <filesystem>
#include <vector>

namespace window_test {

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// Empty when the file cannot be read as an image.
inline Image load(const std::filesystem::path& file) {
    Image img;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &img.width, &img.height, &channels, 3);
    if (!data) return img;
    img.rgb.assign(data, data + static_cast<size_t>(img.width) * img.height * 3);
    stbi_image_free(data);
    return img;
}

} // namespace window_test
