/*
 * Breaks widgets and text into plain triangles appended to one vertex list, in pixels with y down.
 * Shapes go through triangle, which points each vertex at the atlas's solid spot, while text adds
 * glyph quads with their own texture coordinates. Nothing is sorted, so what is added later lies
 * on top when drawn in order. The font is held by reference and must outlive the batch.
 */
#include "ui_batch.h"

#include "ui_font.h"

#include <algorithm>
#include <cmath>

namespace window {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kCornerSteps = 6;
constexpr int kCircleSteps = 48;

} // namespace

void UiBatch::triangle(host::Vec2 a, host::Vec2 b, host::Vec2 c, host::Color col) {
    for (host::Vec2 p : {a, b, c})
        vertices_.push_back({p.x, p.y, UiFont::kSolidU, UiFont::kSolidV, col.r, col.g, col.b, col.a});
}

void UiBatch::rect(const host::UiRect& r, host::Color c) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    const host::Vec2 a{r.x, r.y}, b{r.x + r.w, r.y}, d{r.x, r.y + r.h}, e{r.x + r.w, r.y + r.h};
    triangle(a, b, e, c);
    triangle(a, e, d, c);
}

// Needs positive sides, which the callers check, as the clamp's upper bound must not fall below 0.
// A radius of 30 on a 100 by 40 rect becomes 20. It gives 28 points at any radius, so frame can
// pair two outlines by index.
std::vector<host::Vec2> UiBatch::outline(const host::UiRect& r, float radius) const {
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
    const host::Vec2 centres[4] = {{r.x + radius, r.y + radius},
                                   {r.x + r.w - radius, r.y + radius},
                                   {r.x + r.w - radius, r.y + r.h - radius},
                                   {r.x + radius, r.y + r.h - radius}};
    std::vector<host::Vec2> out;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= kCornerSteps; ++i) {
            // Each corner turns a quarter circle: the top-left one runs from pi, its left end, to
            // 1.5 pi, its top.
            const float a = kPi * (1 + corner * 0.5f + 0.5f * i / kCornerSteps);
            out.push_back(
                {centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
        }
    return out;
}

void UiBatch::roundedRect(const host::UiRect& r, float radius, host::Color c) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    const std::vector<host::Vec2> ring = outline(r, radius);
    const host::Vec2 mid = r.center();
    // A fan around the middle fills the shape because the outline is convex; the modulo closes it.
    for (std::size_t i = 0; i < ring.size(); ++i)
        triangle(mid, ring[i], ring[(i + 1) % ring.size()], c);
}

void UiBatch::frame(const host::UiRect& r, float radius, float width, host::Color c) {
    if (r.w <= 2 * width || r.h <= 2 * width || c.a <= 0) return;
    const std::vector<host::Vec2> out = outline(r, radius);
    // Taking the width off the radius too keeps both arcs on the same centres, so the border is
    // equally thick round the corners.
    const std::vector<host::Vec2> in =
        outline({r.x + width, r.y + width, r.w - 2 * width, r.h - 2 * width}, std::max(0.0f, radius - width));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t j = (i + 1) % out.size();
        triangle(out[i], out[j], in[j], c);
        triangle(out[i], in[j], in[i], c);
    }
}

void UiBatch::disc(host::Vec2 center, float radius, host::Color c) { ring(center, radius, 0, 1, c); }

void UiBatch::ring(host::Vec2 center, float outer, float inner, float fraction, host::Color c, float start) {
    fraction = host::clamp01(fraction);
    if (outer <= 0 || fraction <= 0 || c.a <= 0) return;
    // Steps follow the arc's share of a turn: half a ring takes 24, a sliver at least 1.
    const int steps = std::max(1, static_cast<int>(std::ceil(kCircleSteps * fraction)));
    const auto at = [&](float r, int i) {
        // From straight up, clockwise on a y-down screen.
        const float a = 2 * kPi * (start + fraction * static_cast<float>(i) / static_cast<float>(steps));
        return host::Vec2(center.x + std::sin(a) * r, center.y - std::cos(a) * r);
    };
    for (int i = 0; i < steps; ++i) {
        // Without a hole each step is one wedge from the centre; otherwise it is a quad of two
        // triangles.
        if (inner <= 0) {
            triangle(center, at(outer, i), at(outer, i + 1), c);
        } else {
            triangle(at(outer, i), at(outer, i + 1), at(inner, i + 1), c);
            triangle(at(outer, i), at(inner, i + 1), at(inner, i), c);
        }
    }
}

void UiBatch::text(std::string_view utf8, const host::UiRect& r, float px, Align align, host::Color c) {
    if (utf8.empty() || px <= 0 || c.a <= 0) return;
    const std::vector<std::string> lines = font_.wrap(utf8, px, r.w);
    const float lineHeight = font_.lineHeight(px);
    // Two lines of 20 in a rect 100 high start 30 below its top. Text taller than the rect spills
    // over evenly above and below.
    float y = r.y + (r.h - lineHeight * static_cast<float>(lines.size())) / 2 + font_.ascent(px);
    std::vector<GlyphQuad> quads;
    for (const std::string& line : lines) {
        const float spare = r.w - font_.width(line, px);
        const float x = align == Align::Center ? r.x + spare / 2 : align == Align::End ? r.x + spare : r.x;
        quads.clear();
        // Whole-pixel baselines keep glyphs steady, while y itself stays unrounded so that no
        // error adds up over the lines.
        font_.quads(line, px, std::round(x), std::round(y), quads);
        for (const GlyphQuad& q : quads) {
            const UiVertex v[4] = {{q.x0, q.y0, q.u0, q.v0, c.r, c.g, c.b, c.a},
                                   {q.x1, q.y0, q.u1, q.v0, c.r, c.g, c.b, c.a},
                                   {q.x1, q.y1, q.u1, q.v1, c.r, c.g, c.b, c.a},
                                   {q.x0, q.y1, q.u0, q.v1, c.r, c.g, c.b, c.a}};
            for (int i : {0, 1, 2, 0, 2, 3})
                vertices_.push_back(v[i]);
        }
        y += lineHeight;
    }
}

} // namespace window
