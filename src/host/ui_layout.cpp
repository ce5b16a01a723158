/*
 * Turns the object trees of the running scenes into a flat list of screen rectangles in drawing
 * order, and searches that list from its end to find what a press lands on. layoutScreen first
 * gathers the root layers, then lays out each one depth first; a canvas that overrides sorting is
 * appended to the same layer list and reached later by the same loop. Layers are sorted and joined
 * only once all are laid out, because until then elements are filed by layer index.
 */
#include "host/ui_layout.h"

#include "host/scene.h"
#include "host/ui.h"
#include "host/world.h"

#include <algorithm>
#include <cmath>

namespace host {

float canvasScale(const Canvas& canvas, float screenWidth, float screenHeight) {
    const Vec2 ref = canvas.referenceResolution;
    // Returning 0 here also keeps zero and negative ratios away from log2.
    if (screenWidth <= 0 || screenHeight <= 0 || ref.x <= 0 || ref.y <= 0) return 0;
    // Blending the two ratios in log space keeps a 2x-wide, 2x-tall screen at a scale of 2.
    const float byWidth = std::log2(screenWidth / ref.x);
    const float byHeight = std::log2(screenHeight / ref.y);
    // For a 1280x720 reference on a 720x1280 screen the ratios are 0.5625 and about 1.78:
    // expanding takes 0.5625, so the full width still fits, while an even blend gives 1.
    if (canvas.screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(byWidth, byHeight));
    const float match = clamp01(canvas.matchWidthOrHeight);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

UiRect resolveRect(const RectTransform* rect, Vec2 position, const UiRect& parent, float scale) {
    if (!rect) return parent;
    // Anchors and pivot count up from the parent's bottom edge; the screen counts down.
    const float left = parent.x + rect->anchorMin.x * parent.w;
    const float right = parent.x + rect->anchorMax.x * parent.w;
    const float bottom = parent.y + (1 - rect->anchorMin.y) * parent.h;
    const float top = parent.y + (1 - rect->anchorMax.y) * parent.h;
    // Where the anchors are apart, a negative size insets the widget from them; the floor of 0
    // stops a large inset from turning the rectangle inside out.
    const float w = std::max(0.0f, right - left + rect->size.x * scale);
    const float h = std::max(0.0f, bottom - top + rect->size.y * scale);
    const float pivotX = left + (right - left) * rect->pivot.x + position.x * scale;
    const float pivotY = bottom - (bottom - top) * rect->pivot.y - position.y * scale;
    // With a 1000x500 parent at the origin, anchors and pivot at 0.5, size 100x50, position (10,
    // 20) and scale 2, the pivot lands at (520, 210) and the result is {420, 160, 200, 100}.
    return {pivotX - rect->pivot.x * w, pivotY - (1 - rect->pivot.y) * h, w, h};
}

namespace {

// A tree drawn at one sorting order: a root canvas, a rect outside any canvas,
// or a canvas inside another that overrides sorting.
struct Layer {
    GameObject* object;
    int order;
    UiRect rect;
    float scale;
    std::vector<UiElement> elements{};
};

// A disabled canvas counts as none, so its object is then placed like any other widget.
const Canvas* liveCanvas(const GameObject& o) {
    const Canvas* c = o.getComponent<Canvas>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

UiRect placeIn(const GameObject& o, const UiRect& parent, float scale) {
    const Vec3 p = o.transform().localPosition();
    return resolveRect(o.getComponent<RectTransform>(), {p.x, p.y}, parent, scale);
}

// The search ends at the first canvas or top-level rect, since layoutTree walks everything below
// it. A rect under a plain object gets no layer, because `topLevel` is false from the first child
// down.
void findRoots(GameObject& o, bool topLevel, const UiRect& screen, std::vector<Layer>& out) {
    if (!o.activeInHierarchy()) return;
    if (const Canvas* c = liveCanvas(o)) {
        out.push_back({&o, c->sortingOrder, screen, canvasScale(*c, screen.w, screen.h)});
        return;
    }
    if (topLevel && o.getComponent<RectTransform>()) {
        // Never attached to an object; it only lends its default reference resolution to the
        // scale.
        Canvas defaults;
        defaults.screenMatchMode = ScreenMatchMode::Expand;
        const float scale = canvasScale(defaults, screen.w, screen.h);
        out.push_back({&o, 0, placeIn(o, screen, scale), scale});
        return;
    }
    for (Transform* child : o.transform().children())
        findRoots(child->gameObject(), false, screen, out);
}

// Lays out `layers[at]` (the rect is a copy: `layers` grows meanwhile), adding the canvases it holds that
// override sorting as layers of their own.
void layoutTree(GameObject& o, UiRect rect, float scale, int parent, std::size_t at,
                std::vector<Layer>& layers) {
    // Taken before the push, so it is the index this element is about to get and the parent index
    // its children store.
    const int self = static_cast<int>(layers[at].elements.size());
    layers[at].elements.push_back({&o, rect, scale, parent});
    for (Transform* t : o.transform().children()) {
        GameObject& child = t->gameObject();
        if (!child.activeInHierarchy()) continue;
        const UiRect placed = placeIn(child, rect, scale);
        // Neither this canvas nor its descendants join the current layer; layoutScreen's loop lays
        // them out when it reaches the new entry.
        if (const Canvas* c = liveCanvas(child); c && c->overrideSorting)
            layers.push_back({&child, c->sortingOrder, placed, scale});
        else
            layoutTree(child, placed, scale, self, at, layers);
    }
}

bool blocksPresses(const GameObject& o) {
    const Image* image = o.getComponent<Image>();
    return image && image->isActiveAndEnabled() && image->raycastTarget && image->color.a > 0;
}

} // namespace

// A 1280x720 screen gives 15 pixels; at 480 on the shorter side the 48th would be 10, so the
// minimum of 11 applies.
float helpTextSize(float screenWidth, float screenHeight) {
    return std::max(11.0f, std::min(screenWidth, screenHeight) / 48);
}

int helpLines(std::string_view help, float screenWidth, float screenHeight) {
    if (help.empty()) return 0;
    // Characters, not bytes: UTF-8 continuation bytes start with 10.
    const auto characters = std::count_if(
        help.begin(), help.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    // Of the text size; the game's help lines average 0.42 to 0.43 in DejaVu Sans.
    constexpr float kAverageAdvance = 0.4f;
    // At 1280x720 a character counts as 6 pixels and the limit is 1254.4, so 209 characters stay
    // on one line and 210 take two.
    const float line =
        static_cast<float>(characters) * kAverageAdvance * helpTextSize(screenWidth, screenHeight);
    return line <= screenWidth * 0.98f ? 1 : 2;
}

UiRect helpStrip(std::string_view help, float screenWidth, float screenHeight) {
    const int lines = helpLines(help, screenWidth, screenHeight);
    const float text = helpTextSize(screenWidth, screenHeight);
    // One line takes 1.6 text sizes and two take 2.9, so 24 or 43.5 pixels at a text size of 15.
    // The cap keeps the strip's top from going above the screen.
    const float tall =
        lines == 0 ? 0 : std::min(screenHeight, text * (1.3f * static_cast<float>(lines) + 0.3f));
    return {0, screenHeight - tall, screenWidth, tall};
}

std::vector<UiElement> layoutScreen(const World& world, float screenWidth, float screenHeight) {
    UiRect screen{0, 0, screenWidth, screenHeight};
    // The screen starts at y 0, so the strip's top edge is also the height left for widgets;
    // without help it equals the full height.
    screen.h = helpStrip(world.scenes().activeHelp(), screenWidth, screenHeight).y;
    std::vector<Layer> layers;
    for (GameObject* o : world.roots())
        findRoots(*o, true, screen, layers);
    // Goes by index and reads the size afresh each time, because layoutTree may append layers and
    // move the vector's storage.
    for (std::size_t i = 0; i < layers.size(); ++i)
        layoutTree(*layers[i].object, layers[i].rect, layers[i].scale, -1, i, layers);
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.order < b.order; });

    std::vector<UiElement> out;
    for (const Layer& layer : layers) {
        const int base = static_cast<int>(out.size());
        for (UiElement e : layer.elements) {
            // Parent indices are local to a layer until here: after a first layer of 3 elements, a
            // parent of 0 in the second becomes 3. Roots keep -1.
            if (e.parent >= 0) e.parent += base;
            out.push_back(e);
        }
    }
    return out;
}

int hitTest(const std::vector<UiElement>& elements, Vec2 p,
            const std::function<bool(const GameObject&)>& takes) {
    for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
        const UiElement& e = elements[static_cast<std::size_t>(i)];
        if (e.rect.contains(p) && (takes(*e.object) || blocksPresses(*e.object))) return i;
    }
    return -1;
}

} // namespace host
