#pragma once
// The 3D pass: the draw list through the camera, lit by one sun, with the
// shapes' shadows flattened onto the ground. Needs a current GL context.
#include "debug_lines.h"
#include "draw_list.h"
#include "gl.h"
#include "shader.h"

#include "host/render_view.h"

#include <array>
#include <optional>

namespace window {

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    void draw(const host::RenderView& view, int width, int height);
    // Over the last drawn frame, through its camera, in front of everything.
    void drawDebug(const std::vector<DebugSegment>& segments);
    // Where a world point lands in the last drawn frame, in pixels from the
    // top-left; none behind the camera.
    std::optional<host::Vec2> toScreen(host::Vec3 point) const;

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0;
        GLsizei count = 0;
    };
    void drawItem(const DrawItem& item, const Mat4& viewProjection, const Mat4& model, host::Color color,
                  bool lit) const;

    SceneShader shader_;
    std::array<Mesh, 5> meshes_{};
    Mesh lines_;
    std::size_t lineCapacity_ = 0;
    Mat4 viewProjection_;
    int width_ = 0, height_ = 0;
};

} // namespace window
