#pragma once
// The game's own widgets, drawn over the 3D pass as the game shows them:
// canvases in sorting order, images with their fill, texts in a real font,
// buttons, text fields and on-screen sticks. Touches go to the same widgets.
#include "ui_pointer.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {
class Engine;
}

namespace window {

class UiPass {
public:
    // Reads and bakes the font; throws std::runtime_error "FONT: ..." when it
    // cannot. GL objects are made at the first draw.
    explicit UiPass(const std::filesystem::path& fontFile);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // After the 3D pass, with the GL context current; width and height in pixels.
    void draw(engine::Engine& engine, int width, int height);
    // A touch at window pixel (x, y) against the last drawn screen size: `down`
    // on the frame it starts, `held` while it lasts. True when the UI took it.
    bool pointer(engine::Engine& engine, float x, float y, bool down, bool held);
    // Typing into the focused text field: text, one character back, Enter.
    void text(engine::Engine& engine, std::string_view utf8);
    void erase(engine::Engine& engine);
    void submit(engine::Engine& engine);
    // Whether a touch is pressing a button or a stick.
    bool pressing() const { return pointer_.pressed() != nullptr; }
    // Whether typed keys belong to a text field rather than the game.
    bool typing() const;

private:
    struct Font;
    struct Gpu;
    std::unique_ptr<Font> font_;
    std::unique_ptr<Gpu> gpu_;
    app::UiPointer pointer_;
    float width_ = 0, height_ = 0;
};

} // namespace window
