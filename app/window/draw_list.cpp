/*
 * Flattens a render view into one list of items with a transform and colour: renderers first, then
 * lines stretched into boxes, then fragments. The list is then reordered by opacity, and its
 * translucent tail by distance from the eye. Blending needs what lies behind an item drawn before
 * it.
 */
#include "draw_list.h"

#include <algorithm>
#include <cmath>

namespace window {

namespace {

using host::Color;
using host::Vec3;

constexpr Color kFragment{0.35f, 0.3f, 0.28f, 1};
constexpr Color kNoMaterial{0.7f, 0.7f, 0.7f, 1};

Color colorOf(const host::ViewMaterial& m) {
    if (!m.present) return kNoMaterial;
    return {m.color.r * m.texture.r, m.color.g * m.texture.g, m.color.b * m.texture.b,
            m.color.a * m.texture.a};
}

DrawItem lineItem(const host::ViewLine& line) {
    const Vec3 a = line.start, b = line.end;
    const Vec3 along = b - a;
    const float length = along.magnitude();
    const float width = std::max(0.01f, 0.5f * (line.startWidth + line.endWidth));
    // The up vector must not be parallel to the line, so near-vertical lines use forward; a line
    // with almost no length has no direction and stays unrotated.
    const host::Quat turn =
        length > 1e-5f ? host::Quat::lookRotation(
                             along, std::fabs(along.normalized().y) > 0.99f ? Vec3::forward() : Vec3::up())
                       : host::Quat::identity();
    DrawItem item;
    item.model = Mat4::pose((a + b) * 0.5f, turn, {width, width, length});
    item.color = line.hasRenderer ? colorOf(line.material) : Color{1, 0.3f, 0.2f, 1};
    item.lit = false;
    item.castsShadow = false;
    return item;
}

} // namespace

std::vector<DrawItem> collectDrawItems(const host::RenderView& view, Vec3 eye) {
    std::vector<DrawItem> items;
    for (const host::ViewRenderer& r : view.renderers) {
        DrawItem item;
        item.mesh = r.mesh;
        item.model = Mat4::pose(r.position, r.rotation, r.scale);
        item.color = colorOf(r.material);
        item.castsShadow = r.castsShadow;
        items.push_back(item);
    }
    for (const host::ViewLine& line : view.lines)
        items.push_back(lineItem(line));
    for (const host::ViewFragment& f : view.fragments) {
        DrawItem item;
        item.model = Mat4::pose(f.position, f.rotation, f.size);
        item.color = kFragment;
        items.push_back(item);
    }
    // Translucent items last, back to front, so what is behind them shows.
    auto depth = [&](const DrawItem& i) {
        // The matrix's last column holds the item's position; squared distance sorts the same as
        // distance without a root.
        const Vec3 p{i.model.at(0, 3), i.model.at(1, 3), i.model.at(2, 3)};
        return (p - eye).sqrMagnitude();
    };
    std::stable_partition(items.begin(), items.end(), [](const DrawItem& i) { return i.color.a >= 1; });
    auto firstClear =
        std::find_if(items.begin(), items.end(), [](const DrawItem& i) { return i.color.a < 1; });
    std::stable_sort(firstClear, items.end(),
                     [&](const DrawItem& a, const DrawItem& b) { return depth(a) > depth(b); });
    return items;
}

} // namespace window
