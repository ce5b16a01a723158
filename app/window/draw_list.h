#pragma once
// What the 3D pass draws this frame, from the render view: its renderers,
// its lines as thin boxes and its fragments, each with the colour it shows.
#include "mat4.h"

#include "host/render_view.h"

#include <vector>

namespace window {

struct DrawItem {
    host::PrimitiveMesh mesh = host::PrimitiveMesh::Box;
    Mat4 model;
    host::Color color;
    bool lit = true;
    bool castsShadow = true;
};

// Opaque items first, then the translucent ones farthest from `eye` first.
std::vector<DrawItem> collectDrawItems(const host::RenderView& view, host::Vec3 eye);

} // namespace window
