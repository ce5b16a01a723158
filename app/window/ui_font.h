#pragma once
// A TrueType font baked once into a one-channel atlas, and the text layout the
// widgets need: glyph quads, line widths and word wrapping.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace window {

struct GlyphQuad {
    float x0, y0, x1, y1; // pixels, y down
    float u0, v0, u1, v1;
};

class UiFont {
public:
    static constexpr int kAtlasSize = 1024;
    // Throws std::runtime_error "FONT: ..." for a file that cannot be read or is no font.
    explicit UiFont(const std::filesystem::path& file);
    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    const std::vector<unsigned char>& atlas() const { return atlas_; }
    // A fully covered spot, for drawing flat shapes with the same texture.
    static constexpr float kSolidU = 0.5f / kAtlasSize;
    static constexpr float kSolidV = 1.5f / kAtlasSize;

    // Distance from a line's top to its baseline, and from line to line, at `px`.
    float ascent(float px) const { return ascent_ * px; }
    float lineHeight(float px) const { return (ascent_ - descent_ + gap_) * px; }
    float width(std::string_view utf8, float px) const;
    // Lines no wider than `maxWidth` where words allow; explicit newlines break too.
    std::vector<std::string> wrap(std::string_view utf8, float px, float maxWidth) const;
    // Appends the quads of one line whose baseline starts at (x, y).
    void quads(std::string_view utf8, float px, float x, float y, std::vector<GlyphQuad>& out) const;

private:
    struct Packed;
    const Packed* glyph(char32_t c) const;

    std::vector<unsigned char> atlas_;
    std::vector<Packed> glyphs_;
    std::vector<char32_t> codes_; // sorted, one per glyph
    // Font metrics per pixel of size.
    float ascent_ = 0, descent_ = 0, gap_ = 0;
};

} // namespace window
