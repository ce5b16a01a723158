#pragma once
// Triangles for one frame of widgets: flat shapes and font glyphs, all drawn
// with the font atlas in one call (flat shapes sample its solid spot).
#include "host/math.h"
#include "host/ui_layout.h"

#include <string_view>
#include <vector>

namespace window {

class UiFont;

struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
};

enum class Align { Start, Center, End };

class UiBatch {
public:
    explicit UiBatch(const UiFont& font) : font_(font) {}

    void clear() { vertices_.clear(); }
    const std::vector<UiVertex>& vertices() const { return vertices_; }

    void rect(const host::UiRect& r, host::Color c);
    void roundedRect(const host::UiRect& r, float radius, host::Color c);
    // A rounded outline `width` thick, inside the rect.
    void frame(const host::UiRect& r, float radius, float width, host::Color c);
    void disc(host::Vec2 center, float radius, host::Color c);
    // The part of a ring from `start` (a fraction of a turn clockwise from 12 o'clock) clockwise
    // through `fraction` of a turn.
    void ring(host::Vec2 center, float outer, float inner, float fraction, host::Color c, float start = 0);
    // Wrapped lines of text in a rect, centred vertically.
    void text(std::string_view utf8, const host::UiRect& r, float px, Align align, host::Color c);
    void triangle(host::Vec2 a, host::Vec2 b, host::Vec2 c, host::Color col);

private:
    // Outline of a rounded rect, corners first at the top-left, clockwise.
    std::vector<host::Vec2> outline(const host::UiRect& r, float radius) const;

    const UiFont& font_;
    std::vector<UiVertex> vertices_;
};

} // namespace window
