/*
 * Bakes a font file into one coverage atlas and lays out text from it. The constructor checks the
 * file, reads its metrics and packs kRanges into atlas_, filling codes_ and glyphs_ side by side:
 * the glyph of codes_[i] is glyphs_[i]. width() and quads() decode UTF-8 with nextCode(), look
 * glyphs up with glyph() and scale advances from kBakeSize alike, so the widths wrap() measures
 * match what is drawn.
 */
#include "ui_font.h"

#include "font_check.h"

#include "host/file_read.h"

#include <stb_truetype.h>

#include <algorithm>
#include <stdexcept>

namespace window {

namespace {

// Glyphs are baked at this size and scaled; widgets rarely ask for more.
constexpr float kBakeSize = 48;
// Rows above the glyphs, kept fully covered for flat shapes.
constexpr int kSolidRows = 4;

// Both ends are included, so 0x20 to 0x7E is 95 characters. The ranges have to ascend without
// overlap, because glyph() does a binary search over their codes.
struct Range {
    char32_t first, last;
};
// Latin-1, typographic dashes, quotes and the ellipsis, the euro sign.
constexpr Range kRanges[] = {{0x20, 0x7E}, {0xA0, 0xFF}, {0x2010, 0x2027}, {0x20AC, 0x20AC}};

// The next code point of `s` from `at`, moving past it; bad bytes read as U+FFFD.
char32_t nextCode(std::string_view s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(at++);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits: 5, 4 or 3 for 1, 2 or 3 following bytes. E2 82 AC starts
    // as 2, becomes 0x82, then 0x20AC, the euro sign.
    char32_t c = b & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks a sequence is not consumed: C3 41 reads as U+FFFD, then A.
        if (at >= s.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (byte(at++) & 0x3F);
    }
    return c;
}

} // namespace

// Adds no fields, since stb fills glyphs_ as a plain array of stbtt_packedchar.
struct UiFont::Packed : stbtt_packedchar {};

UiFont::UiFont(const std::filesystem::path& file) {
    std::string bytes;
    try {
        bytes = host::readFile(file);
    } catch (const host::FileReadError& e) {
        throw std::runtime_error("FONT: " + std::string(e.what()));
    }
    // stb trusts every offset in the file.
    if (const auto fault = app::fontFault(bytes))
        throw std::runtime_error("FONT: " + file.string() + ": is damaged: " + *fault);
    const std::vector<unsigned char> data(bytes.begin(), bytes.end());
    stbtt_fontinfo info;
    if (data.empty() || stbtt_GetNumberOfFonts(data.data()) < 1 ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        throw std::runtime_error("FONT: cannot be read: " + file.string());

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Metrics are kept per pixel of text height: ascent 1600 and descent -400 scale by 1/2000 to
    // 0.8 and -0.2.
    const float unit = stbtt_ScaleForPixelHeight(&info, 1);
    ascent_ = ascent * unit;
    descent_ = descent * unit;
    gap_ = gap * unit;

    atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pack;
    std::fill_n(atlas_.begin(), kSolidRows * kAtlasSize, 255);
    if (!stbtt_PackBegin(&pack, atlas_.data() + kSolidRows * kAtlasSize, kAtlasSize, kAtlasSize - kSolidRows,
                         kAtlasSize, 1, nullptr))
        throw std::runtime_error("FONT: cannot be baked: " + file.string());
    // Doubles the texels each way, while offsets and advances stay in kBakeSize pixels; quads()
    // therefore takes a glyph's drawn size from its offsets, not from its texels.
    stbtt_PackSetOversampling(&pack, 2, 2);
    std::vector<stbtt_pack_range> ranges;
    std::size_t count = 0;
    for (const Range& r : kRanges)
        count += r.last - r.first + 1;
    // Sized in full before the loop, as the pack ranges keep pointers into it that growth would
    // break.
    glyphs_.resize(count);
    std::size_t at = 0;
    for (const Range& r : kRanges) {
        stbtt_pack_range p{};
        p.font_size = kBakeSize;
        p.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        p.num_chars = static_cast<int>(r.last - r.first + 1);
        p.chardata_for_range = &glyphs_[at];
        ranges.push_back(p);
        for (char32_t c = r.first; c <= r.last; ++c)
            codes_.push_back(c);
        at += r.last - r.first + 1;
    }
    const int packed =
        stbtt_PackFontRanges(&pack, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    // Frees the packer's memory before the throw below can leave.
    stbtt_PackEnd(&pack);
    if (!packed) throw std::runtime_error("FONT: cannot be baked: " + file.string());
}

UiFont::~UiFont() = default;

const UiFont::Packed* UiFont::glyph(char32_t c) const {
    auto it = std::lower_bound(codes_.begin(), codes_.end(), c);
    // U+FFFD is not in kRanges, so bad bytes show as a question mark. The check on '?' itself
    // stops the recursion.
    if (it == codes_.end() || *it != c) {
        if (c == U'?') return nullptr;
        return glyph(U'?');
    }
    return &glyphs_[static_cast<std::size_t>(it - codes_.begin())];
}

float UiFont::width(std::string_view utf8, float px) const {
    const float s = px / kBakeSize;
    float w = 0;
    for (std::size_t at = 0; at < utf8.size();)
        if (const Packed* g = glyph(nextCode(utf8, at))) w += g->xadvance * s;
    return w;
}

std::vector<std::string> UiFont::wrap(std::string_view utf8, float px, float maxWidth) const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= lets empty text give one empty line, and a final newline give an empty last one.
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        const std::string_view para = utf8.substr(start, end - start);
        std::string line;
        std::size_t word = 0;
        while (word < para.size()) {
            const std::size_t space = std::min(para.find(' ', word), para.size());
            const std::string_view w = para.substr(word, space - word);
            const std::string joined = line.empty() ? std::string(w) : line + " " + std::string(w);
            // A word wider than maxWidth gets a line to itself, unsplit.
            if (!line.empty() && width(joined, px) > maxWidth) {
                lines.push_back(std::move(line));
                line = std::string(w);
            } else {
                line = joined;
            }
            word = space + 1;
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// y is the baseline, from which stb measures yoff. Atlas rows shift by kSolidRows because the
// packer was handed the atlas from that row on.
void UiFont::quads(std::string_view utf8, float px, float x, float y, std::vector<GlyphQuad>& out) const {
    const float s = px / kBakeSize;
    constexpr float texel = 1.0f / kAtlasSize;
    for (std::size_t at = 0; at < utf8.size();) {
        const Packed* g = glyph(nextCode(utf8, at));
        if (!g) continue;
        if (g->x1 > g->x0)
            out.push_back({x + g->xoff * s, y + g->yoff * s, x + g->xoff2 * s, y + g->yoff2 * s,
                           g->x0 * texel, (g->y0 + kSolidRows) * texel, g->x1 * texel,
                           (g->y1 + kSolidRows) * texel});
        x += g->xadvance * s;
    }
}

} // namespace window
