#pragma once
// A screenshot read back as RGB pixels, for the window tests.
#include "host/ui_layout.h"

#include <stb_image.h>

#include <cstddef>
#include <cstdlib>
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

// Pixels inside `r` (origin top-left) where the two images differ by more than noise.
inline int differing(const Image& a, const Image& b, const host::UiRect& r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++n;
        }
    return n;
}

inline int differing(const Image& a, const Image& b) {
    return differing(a, b, {0, 0, static_cast<float>(a.width), static_cast<float>(a.height)});
}

// Mean channel value, 0 for an empty image.
inline double brightness(const Image& img) {
    double sum = 0;
    for (unsigned char c : img.rgb)
        sum += c;
    return img.rgb.empty() ? 0 : sum / static_cast<double>(img.rgb.size());
}

} // namespace window_test
