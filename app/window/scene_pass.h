#pragma once
// The 3D pass: the draw list through the camera, lit by one sun, with the
// shapes' shadows flattened onto the ground. Needs a current GL context.
#include "draw_list.h"
#include "gl.h"
#include "shader.h"

#include "host/world.h"

#include <array>

namespace window {

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    void draw(host::World& world, int width, int height);

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0;
        GLsizei count = 0;
    };
    void drawItem(const DrawItem& item, const Mat4& viewProjection, const Mat4& model, host::Color color,
                  bool lit) const;

    SceneShader shader_;
    std::array<Mesh, 5> meshes_{};
};

} // namespace window
