/*
 * Turns one render view into a single list of coloured, textured triangles and draws it over
 * whatever the frame already holds. UiPass::draw walks the widgets in order, and Painter turns
 * each one into shapes and text in a UiBatch; the help strip goes in last. Gpu then uploads the
 * batch and issues one draw call, with the font's atlas as the texture. With depth testing off,
 * the order of adding to the batch decides what covers what. The font is loaded with the pass,
 * while the GL objects wait for the first draw of a non-empty size, which needs a current context.
 */
#include "ui_pass.h"

#include "gl_program.h"
#include "shader_sources.h"

#include "gl.h"
#include "ui_batch.h"
#include "ui_font.h"

#include "host/ui_layout.h"

#include <algorithm>
#include <string>

namespace window {

namespace {

// Multiplies channel by channel, alpha included, so a white widget colour leaves the art unchanged
// and a half transparent one halves the art's alpha.
host::Color tint(host::Color art, host::Color by) {
    return {art.r * by.r, art.g * by.g, art.b * by.b, art.a * by.a};
}

Align alignOf(host::TextAlignment alignment) {
    switch (alignment) {
    case host::TextAlignment::Left:
        return Align::Start;
    case host::TextAlignment::Right:
        return Align::End;
    default:
        return Align::Center;
    }
}

// How the sprites look; the content names them but ships no pictures.
constexpr host::Color kPanel{0.13f, 0.16f, 0.24f, 0.86f};
constexpr host::Color kPanelEdge{0.55f, 0.65f, 0.82f, 0.9f};
constexpr host::Color kButton{0.96f, 0.76f, 0.22f, 1};
constexpr host::Color kButtonEdge{0.45f, 0.3f, 0.05f, 1};
constexpr host::Color kCoin{1, 0.82f, 0.2f, 1};
constexpr host::Color kRing{0.95f, 0.95f, 1, 0.95f};
constexpr host::Color kHealth{0.86f, 0.16f, 0.14f, 1};
constexpr host::Color kTrack{0.08f, 0.08f, 0.1f, 0.6f};
constexpr host::Color kLight{0.97f, 0.97f, 0.97f, 1};
constexpr host::Color kDark{0.1f, 0.1f, 0.12f, 1};
constexpr host::Color kLockBody{0.95f, 0.76f, 0.2f, 1};
constexpr host::Color kLockShackle{0.78f, 0.8f, 0.84f, 1};
constexpr host::Color kTick{0.97f, 0.97f, 0.97f, 1};

// Holds references alone, so it must not outlive the batch, pointer and font it was made from;
// UiPass::draw makes a new one per call.
struct Painter {
    UiBatch& batch;
    const app::UiPointer& pointer;
    const UiFont& font;

    // The sprite's name picks the shape. A name that matches no case, the empty one included, ends
    // in the last branch as a plain or rounded rectangle.
    void image(const host::ViewWidget& e, const host::ViewWidget::Picture& im) {
        const host::UiRect& r = e.rect;
        const std::string& sprite = im.sprite;
        const float fill = host::clamp01(im.fill);
        const float radius = std::min(r.w, r.h) / 2;
        // Outlines thin out with the widget's scale but stop at one pixel: a scale of 0.25 would
        // give 0.5 and is raised to 1.
        const float px = std::max(1.0f, 2 * e.scale);
        if (sprite == "timer ring" || sprite == "reticle") {
            const float width = sprite == "reticle" ? px * 1.5f : radius * 0.18f;
            // The dim track goes round in full first, then the bright part covers the share given
            // by the fill.
            batch.ring(r.center(), radius, radius - width, 1, tint(kTrack, im.color));
            batch.ring(r.center(), radius, radius - width, fill, tint(kRing, im.color));
            if (sprite == "reticle") batch.disc(r.center(), px * 1.5f, tint(kRing, im.color));
        } else if (sprite == "coin") {
            // An inner radius of 0 leaves no hole. The gold on top has 0.8 of the radius, so the
            // darker colour below stays visible as a rim.
            batch.ring(r.center(), radius, 0, fill, tint(kButtonEdge, im.color));
            batch.ring(r.center(), radius * 0.8f, 0, fill, tint(kCoin, im.color));
        } else if (sprite == "lock") {
            // A padlock: the shackle's arch over a body with a keyhole.
            const float w = std::min(r.w, r.h);
            const host::Vec2 c = r.center();
            // The body's top edge is also the centre of the shackle's arch. With w = 100 and the
            // centre at y = 0, the edge lies at -5, the arch rises 30 above it to -35 and the body
            // reaches down to 45.
            const float top = c.y - w * 0.05f;
            batch.ring({c.x, top}, w * 0.3f, w * 0.18f, 0.5f, tint(kLockShackle, im.color), 0.75f);
            batch.roundedRect({c.x - w * 0.4f, top, w * 0.8f, w * 0.5f}, w * 0.08f,
                              tint(kLockBody, im.color));
            batch.disc({c.x, top + w * 0.22f}, w * 0.08f, tint(kDark, im.color));
        } else if (sprite == "tick") {
            // The tick is laid out in a centred square, in fractions of its side with y down, so a
            // wide or tall rectangle does not distort it.
            const float w = std::min(r.w, r.h);
            const host::Vec2 o{r.center().x - w / 2, r.center().y - w / 2};
            const host::Vec2 a = o + host::Vec2(0.18f, 0.55f) * w, b = o + host::Vec2(0.42f, 0.78f) * w,
                             c = o + host::Vec2(0.84f, 0.24f) * w;
            segment(a, b, w * 0.14f, tint(kTick, im.color));
            segment(b, c, w * 0.14f, tint(kTick, im.color));
        } else if (sprite == "health bar") {
            batch.rect(r, tint(kTrack, im.color));
            batch.rect({r.x, r.y, r.w * fill, r.h}, tint(kHealth, im.color));
        } else {
            const host::UiRect shown{r.x, r.y, r.w * fill, r.h};
            const bool button = sprite == "button";
            const bool pressed = pointer.isPressed(e.object);
            host::Color body = button ? kButton : sprite == "panel" ? kPanel : host::Color::white();
            // Darkens the colour to three quarters and keeps alpha, so a pressed widget does not
            // turn more transparent.
            if (pressed) body = {body.r * 0.75f, body.g * 0.75f, body.b * 0.75f, body.a};
            const float corner = sprite.empty() ? 0 : std::min(8 * e.scale, radius);
            batch.roundedRect(shown, corner, tint(body, im.color));
            // The frame follows the full rectangle, not the filled part, so a partly filled image
            // goes without one.
            if (!sprite.empty() && fill >= 1)
                batch.frame(r, corner, px, tint(button ? kButtonEdge : kPanelEdge, im.color));
        }
    }

    // A stroke `width` thick from a to b, with a round joint at each end.
    void segment(host::Vec2 a, host::Vec2 b, float width, host::Color col) {
        const host::Vec2 d = b - a;
        const float length = d.magnitude();
        // Coinciding ends have no direction, and the next line would divide by zero.
        if (length <= 0) return;
        // The perpendicular of d, scaled to half the width. For d = (3, 4) and width 2 the length
        // is 5 and n is (-0.8, 0.6), which is 1 long.
        const host::Vec2 n = host::Vec2(-d.y, d.x) * (width / 2 / length);
        // Two triangles form the stroke's body. Their winding does not matter, since Gpu::draw
        // turns face culling off.
        batch.triangle(a + n, b + n, b - n, col);
        batch.triangle(a + n, b - n, a - n, col);
        batch.disc(a, width / 2, col);
        batch.disc(b, width / 2, col);
    }

    void field(const host::ViewWidget& e, const host::ViewWidget::Field& f) {
        const host::UiRect& r = e.rect;
        const bool focused = pointer.focusedObject() == e.object;
        const float px = std::max(1.0f, 2 * e.scale);
        batch.roundedRect(r, 6 * e.scale, f.interactable ? kLight : host::Color{0.8f, 0.8f, 0.8f, 1});
        batch.frame(r, 6 * e.scale, focused ? 2 * px : px,
                    focused ? host::Color{0.2f, 0.45f, 0.95f, 1} : kDark);
        const float pad = 10 * e.scale;
        // Padding wider than the field gives a width of 0 instead of a negative one: 15 wide with
        // 10 on each side becomes 0.
        const host::UiRect inner{r.x + pad, r.y, std::max(0.0f, r.w - 2 * pad), r.h};
        const float size = std::min(r.h * 0.5f, 24 * e.scale);
        const bool empty = f.text.empty();
        // An empty field shows its name, as a placeholder would.
        batch.text(empty ? e.name : f.text, inner, size, Align::Start,
                   empty ? host::Color{0.5f, 0.5f, 0.55f, 1} : kDark);
    }

    void label(const host::ViewWidget& e) {
        // A button drawn without words of its own shows its name, as its picture would.
        const host::UiRect& r = e.rect;
        const float pad = 6 * e.scale;
        const host::UiRect inner{r.x + pad, r.y, std::max(0.0f, r.w - 2 * pad), r.h};
        // A name too wide shrinks in proportion, but not below 12 times the scale, or below its
        // starting size if that is smaller already. At scale 1 and height 60 it starts at 22; 200
        // wide in a room of 150 gives 16.5, while a room of 88 would give 9.68 and is held at 12.
        float size = std::min(r.h * 0.4f, 22 * e.scale);
        const std::string& name = e.name;
        // One line where it fits at a readable size.
        if (const float w = font.width(name, size); w > inner.w && w > 0)
            size = std::max(size * inner.w / w, std::min(size, 12 * e.scale));
        // Without an image the label sits on bareButton's yellow, which needs dark text just as
        // the "button" sprite does.
        const bool onButtonArt = !e.image || e.image->sprite == "button";
        batch.text(name, inner, size, Align::Center, onButtonArt ? kDark : kLight);
    }

    // A button with no picture of its own still looks like one, so a player sees it can be pressed.
    void bareButton(const host::ViewWidget& e) {
        const float corner = std::min(8 * e.scale, std::min(e.rect.w, e.rect.h) / 2);
        const bool pressed = pointer.isPressed(e.object);
        // The pressed colour is kButton at about three quarters, written out by hand, so it has to
        // change along with kButton to match the dimming in image().
        batch.roundedRect(e.rect, corner, pressed ? host::Color{0.72f, 0.57f, 0.17f, 1} : kButton);
        batch.frame(e.rect, corner, std::max(1.0f, 2 * e.scale), kButtonEdge);
    }

    void stick(const host::ViewWidget& e, host::Vec2 deflection) {
        const host::UiRect& r = e.rect;
        const float radius = std::min(r.w, r.h) / 2;
        batch.disc(r.center(), radius, {0.05f, 0.05f, 0.08f, 0.35f});
        batch.ring(r.center(), radius, radius - std::max(1.0f, 3 * e.scale), 1, {1, 1, 1, 0.6f});
        batch.disc(app::joystickKnob(r, deflection), radius * 0.4f, {1, 1, 1, 0.8f});
    }
};

} // namespace

// A named type of its own lets the header declare it without including ui_font.h; it adds nothing
// to UiFont but the inherited constructors.
struct UiPass::Font : UiFont {
    using UiFont::UiFont;
};

// Owns the GL objects, so both construction and destruction need the context current.
struct UiPass::Gpu {
    GLuint program = 0, vertexArray = 0, buffer = 0, atlas = 0;
    GLint screen = -1, sampler = -1;
    // Counted in vertices, not bytes.
    std::size_t capacity = 0;

    explicit Gpu(const UiFont& font) {
        program = buildProgram(uiShader());
        screen = glGetUniformLocation(program, "uScreen");
        sampler = glGetUniformLocation(program, "uAtlas");

        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &buffer);
        glBindVertexArray(vertexArray);
        // The buffer must be bound before the attribute pointers are set, because each pointer
        // records the buffer bound at that moment.
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, r)));
        glBindVertexArray(0);

        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        // Rows are one byte a pixel with no padding. GL's default of 4 happens to suit a width of
        // 1024 but would skew the picture at a width not divisible by 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, UiFont::kAtlasSize, UiFont::kAtlasSize, 0, GL_RED,
                     GL_UNSIGNED_BYTE, font.atlas().data());
        // The default minifying filter expects mipmaps, and without them the texture would count
        // as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    ~Gpu() {
        glDeleteTextures(1, &atlas);
        glDeleteBuffers(1, &buffer);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
    }
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;

    void draw(const std::vector<UiVertex>& vertices, int width, int height) {
        if (vertices.empty()) return;
        // These four switches are put back at the end. The blend function, viewport, active
        // texture unit and the texture and array buffer bindings are left as set here, so later
        // passes must set their own.
        const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
                        blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        // Alpha has its own source factor of 1 so that coverage adds up properly: half transparent
        // over opaque gives 0.5 + 0.5 = 1, where the colour's factors would give 0.25 + 0.5 =
        // 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, width, height);

        glUseProgram(program);
        glUniform2f(screen, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(sampler, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex));
        // Growing to twice the need spares a reallocation for small increases: 600 vertices
        // reserve 1200, a later 1000 fits, and 1500 reserves 3000. The storage never shrinks.
        if (vertices.size() > capacity) {
            capacity = vertices.size() * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(UiVertex)), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        glBindVertexArray(0);
        glUseProgram(0);

        if (depth) glEnable(GL_DEPTH_TEST);
        if (cull) glEnable(GL_CULL_FACE);
        if (scissor) glEnable(GL_SCISSOR_TEST);
        if (!blend) glDisable(GL_BLEND);
    }
};

UiPass::UiPass(const std::filesystem::path& fontFile) : font_(std::make_unique<Font>(fontFile)) {}

// Defined here, where Font and Gpu are complete types, as unique_ptr needs to delete them. Once
// something has been drawn, the GL context must still be current.
UiPass::~UiPass() = default;

void UiPass::draw(const host::RenderView& view, const app::UiPointer& pointer, int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // A window without area returns before any GL object is made.
    if (width <= 0 || height <= 0) return;
    if (!gpu_) gpu_ = std::make_unique<Gpu>(*font_);

    UiBatch batch(*font_);
    Painter paint{batch, pointer, *font_};
    for (const host::ViewWidget& e : view.widgets) {
        if (e.image)
            paint.image(e, *e.image);
        else if (e.button)
            paint.bareButton(e);
        // Field, text, label and stick are separate checks, so one widget can have several, each
        // painted over the picture or bare button below.
        if (e.field) paint.field(e, *e.field);
        if (const auto& text = e.text)
            batch.text(text->text, e.rect, static_cast<float>(text->fontSize) * e.scale,
                       alignOf(text->alignment), text->color);
        if (e.button && !e.hasOwnText) paint.label(e);
        if (e.stick) paint.stick(e, *e.stick);
    }
    // The scene's controls, in the strip below the widgets, in as many lines as it holds: smaller
    // only where the text would not fit them across (two lines keep room for word breaks).
    if (const std::string& help = view.help; !help.empty()) {
        const host::UiRect strip = host::helpStrip(help, w, h);
        float px = host::helpTextSize(w, h);
        // One line may take 98% of the width, more lines together 1.8 times that. At w = 1000 the
        // room is 980 or 1764, so two-line text measuring 2205 shrinks by 0.8.
        const float room = w * 0.98f * (host::helpLines(help, w, h) == 1 ? 1 : 1.8f);
        if (const float line = font_->width(help, px); line > room) px *= room / line;
        batch.rect(strip, {0, 0, 0, 0.35f});
        batch.text(help, strip, px, Align::Center, {1, 1, 1, 0.85f});
    }
    gpu_->draw(batch.vertices(), width, height);
}

} // namespace window
