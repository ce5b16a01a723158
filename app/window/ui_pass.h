#pragma once
// The game's own widgets, drawn over the 3D pass as the game shows them:
// canvases in sorting order, images with their fill, texts in a real font,
// buttons, text fields and on-screen sticks, as the render view lays them out.
#include "ui_pointer.h"

#include "host/render_view.h"

#include <filesystem>
#include <memory>

namespace window {

class UiPass {
public:
    // Reads and bakes the font; throws std::runtime_error "FONT: ..." when it
    // cannot. GL objects are made at the first draw.
    explicit UiPass(const std::filesystem::path& fontFile);
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // After the 3D pass, with the GL context current; width and height in
    // pixels. `pointer` tells which widgets the fingers press and which has focus.
    void draw(const host::RenderView& view, const app::UiPointer& pointer, int width, int height);

private:
    struct Font;
    struct Gpu;
    std::unique_ptr<Font> font_;
    std::unique_ptr<Gpu> gpu_;
};

} // namespace window
