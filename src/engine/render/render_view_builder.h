#pragma once
// Builds the render view (host/render_view.h, where its rules are written)
// from the world as it stands.
#include "host/render_view.h"
#include "host/world.h"

namespace engine {

// `shapes`: the headless debug draw's current shapes, or null.
host::RenderView buildRenderView(host::World& world, float screenWidth, float screenHeight,
                                 const std::vector<host::DebugShape>* shapes);

// The vertical field of view on a screen of this size.
float verticalFieldOfView(float screenWidth, float screenHeight);

// The camera rule alone.
host::ViewCamera chooseCamera(const host::World& world);

} // namespace engine
