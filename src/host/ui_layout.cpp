#include "host/ui_layout.h"

#include "host/ui.h"
#include "host/world.h"

#include <algorithm>
#include <cmath>

namespace host {

float canvasScale(const Canvas& canvas, float screenWidth, float screenHeight) {
    const Vec2 ref = canvas.referenceResolution;
    if (screenWidth <= 0 || screenHeight <= 0 || ref.x <= 0 || ref.y <= 0) return 0;
    // Blending the two ratios in log space keeps a 2x-wide, 2x-tall screen at a scale of 2.
    const float byWidth = std::log2(screenWidth / ref.x);
    const float byHeight = std::log2(screenHeight / ref.y);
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
    const float w = std::max(0.0f, right - left + rect->size.x * scale);
    const float h = std::max(0.0f, bottom - top + rect->size.y * scale);
    const float pivotX = left + (right - left) * rect->pivot.x + position.x * scale;
    const float pivotY = bottom - (bottom - top) * rect->pivot.y - position.y * scale;
    return {pivotX - rect->pivot.x * w, pivotY - (1 - rect->pivot.y) * h, w, h};
}

namespace {

struct Root {
    GameObject* object;
    const Canvas* canvas; // null for a rect outside any canvas
    int order;
};

const Canvas* liveCanvas(const GameObject& o) {
    const Canvas* c = o.getComponent<Canvas>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

void findRoots(GameObject& o, bool topLevel, std::vector<Root>& out) {
    if (!o.activeInHierarchy()) return;
    if (const Canvas* c = liveCanvas(o)) {
        out.push_back({&o, c, c->sortingOrder});
        return;
    }
    if (topLevel && o.getComponent<RectTransform>()) {
        out.push_back({&o, nullptr, 0});
        return;
    }
    for (Transform* child : o.transform().children())
        findRoots(child->gameObject(), false, out);
}

UiRect placeIn(const GameObject& o, const UiRect& parent, float scale) {
    const Vec3 p = o.transform().localPosition();
    return resolveRect(o.getComponent<RectTransform>(), {p.x, p.y}, parent, scale);
}

void layoutTree(GameObject& o, const UiRect& rect, float scale, int parent, std::vector<UiElement>& out) {
    const int self = static_cast<int>(out.size());
    out.push_back({&o, rect, scale, parent});
    for (Transform* t : o.transform().children()) {
        GameObject& child = t->gameObject();
        if (!child.activeInHierarchy()) continue;
        layoutTree(child, placeIn(child, rect, scale), scale, self, out);
    }
}

bool blocksPresses(const GameObject& o) {
    const Image* image = o.getComponent<Image>();
    return image && image->isActiveAndEnabled() && image->raycastTarget && image->color.a > 0;
}

} // namespace

std::vector<UiElement> layoutScreen(const World& world, float screenWidth, float screenHeight) {
    std::vector<Root> roots;
    for (GameObject* o : world.roots())
        findRoots(*o, true, roots);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Root& a, const Root& b) { return a.order < b.order; });

    const UiRect screen{0, 0, screenWidth, screenHeight};
    Canvas defaults;
    defaults.screenMatchMode = ScreenMatchMode::Expand;
    std::vector<UiElement> out;
    for (const Root& r : roots) {
        const float scale = canvasScale(r.canvas ? *r.canvas : defaults, screenWidth, screenHeight);
        const UiRect rect = r.canvas ? screen : placeIn(*r.object, screen, scale);
        layoutTree(*r.object, rect, scale, -1, out);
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
