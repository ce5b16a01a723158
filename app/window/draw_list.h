#pragma once
// What the 3D pass draws this frame, read from the world: every active
// renderer, two-point lines as thin boxes, and the fragments of broken bodies
// (which carry a box collider and no renderer), seen through the camera.
#include "mat4.h"

#include "host/renderer.h"
#include "host/world.h"

#include <vector>

namespace window {

struct DrawItem {
    host::PrimitiveMesh mesh = host::PrimitiveMesh::Box;
    Mat4 model;
    host::Color color;
    bool lit = true;
    bool castsShadow = true;
};

struct CameraPose {
    host::Vec3 position;
    host::Quat rotation;
    float fieldOfView = 60;
};

// The active object tagged "MainCamera", else the car camera's, else an
// active object whose name ends in "Camera"; a scene without one (the menu)
// is seen from a fixed viewpoint before its stage.
CameraPose findCamera(host::World& world);

// Opaque items first, then the translucent ones farthest from `eye` first.
std::vector<DrawItem> collectDrawItems(host::World& world, host::Vec3 eye);

} // namespace window
