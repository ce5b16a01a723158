/*
 * Draws a frame in 3D with GL: the constructor uploads the unit meshes once, and draw() turns a
 * RenderView into draw items and paints opaque shapes, shadows and translucent shapes in that
 * order, through drawItem(). draw() also keeps its camera matrix and size, which drawDebug() and
 * toScreen() reuse, so both belong after it. The GL context has to be current from construction
 * through destruction.
 */
#include "scene_pass.h"

#include "primitive_mesh.h"

#include <algorithm>
#include <cstddef>

namespace window {

namespace {

// About 1.002 long rather than 1, so draw() normalizes it before the shader and the shadow matrix
// use it.
constexpr host::Vec3 kSun{-0.35f, -0.85f, 0.4f};
constexpr host::Color kSky{0.55f, 0.7f, 0.9f, 1};
constexpr host::Color kShadow{0, 0, 0, 0.35f};
constexpr float kShadowHeight = 0.02f;
// drawItem() indexes meshes_ by the enum's value, so entry i has to be the enumerator whose value
// is i; a swapped pair would draw one shape as another.
constexpr host::PrimitiveMesh kMeshes[] = {host::PrimitiveMesh::Box, host::PrimitiveMesh::Sphere,
                                           host::PrimitiveMesh::Capsule, host::PrimitiveMesh::Cylinder,
                                           host::PrimitiveMesh::Plane};

} // namespace

ScenePass::ScenePass() {
    for (size_t i = 0; i < meshes_.size(); ++i) {
        const std::vector<Vertex> vertices = primitiveVertices(kMeshes[i]);
        Mesh& m = meshes_[i];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        m.count = static_cast<GLsizei>(vertices.size());
    }
    // Line points carry no normal: attribute 1 stays disabled in this vertex array, and
    // drawDebug() supplies a constant for it. Storage is allocated at the first drawDebug() with
    // segments.
    glGenVertexArrays(1, &lines_.vao);
    glGenBuffers(1, &lines_.vbo);
    glBindVertexArray(lines_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, lines_.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(host::Vec3), nullptr);
    glBindVertexArray(0);
}

ScenePass::~ScenePass() {
    glDeleteBuffers(1, &lines_.vbo);
    glDeleteVertexArrays(1, &lines_.vao);
    for (Mesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteVertexArrays(1, &m.vao);
    }
}

void ScenePass::drawItem(const DrawItem& item, const Mat4& viewProjection, const Mat4& model,
                         host::Color color, bool lit) const {
    const Mesh& m = meshes_[static_cast<size_t>(item.mesh)];
    const Mat4 mvp = viewProjection * model;
    glUniformMatrix4fv(shader_.mvp(), 1, GL_FALSE, mvp.data());
    glUniformMatrix4fv(shader_.model(), 1, GL_FALSE, model.data());
    glUniform4f(shader_.color(), color.r, color.g, color.b, color.a);
    glUniform1f(shader_.lit(), lit ? 1.0f : 0.0f);
    glBindVertexArray(m.vao);
    glDrawArrays(GL_TRIANGLES, 0, m.count);
}

void ScenePass::draw(const host::RenderView& view, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(kSky.r, kSky.g, kSky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const host::ViewCamera& camera = view.camera;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const Mat4 viewProjection = Mat4::perspective(camera.fieldOfView, aspect, 0.1f, 500.0f) *
                                Mat4::view(camera.position, camera.rotation);
    const std::vector<DrawItem> items = collectDrawItems(view, camera.position);
    viewProjection_ = viewProjection;
    width_ = width;
    height_ = height;

    shader_.use();
    const host::Vec3 sun = kSun.normalized();
    glUniform3f(shader_.light(), sun.x, sun.y, sun.z);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Splitting at the first alpha below 1 needs the opaque items to come first: an opaque one
    // after the split would not write depth, and later shapes behind it could cover it.
    auto firstClear =
        std::find_if(items.begin(), items.end(), [](const DrawItem& i) { return i.color.a < 1; });
    for (auto it = items.begin(); it != firstClear; ++it)
        drawItem(*it, viewProjection, it->model, it->color, it->lit);

    // Shadows and translucent shapes blend over what is drawn; neither hides what lies behind it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Pulls the flattened shapes slightly towards the camera in depth, so they win over the ground
    // they nearly coincide with.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    // Each ground pixel darkens once, however many shapes' shadows cover it.
    glEnable(GL_STENCIL_TEST);
    // A pixel passes while its stencil is 0, and drawing raises it to 1, so a second shadow fails
    // there. Black at alpha 0.35 leaves 65% of the ground's colour; two layers would leave about
    // 42%.
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    const Mat4 flatten = Mat4::groundShadow(sun, kShadowHeight);
    for (const DrawItem& item : items)
        if (item.castsShadow && item.color.a > 0.05f)
            drawItem(item, viewProjection, flatten * item.model, kShadow, false);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    for (auto it = firstClear; it != items.end(); ++it)
        drawItem(*it, viewProjection, it->model, it->color, it->lit);
    // The next frame's glClear() resets depth only while depth writes are on.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void ScenePass::drawDebug(const std::vector<DebugSegment>& segments) {
    if (segments.empty()) return;
    std::vector<host::Vec3> points;
    points.reserve(segments.size() * 2);
    for (const DebugSegment& s : segments)
        points.insert(points.end(), {s.a, s.b});
    glBindVertexArray(lines_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, lines_.vbo);
    // Capacity counts points, two a segment, and grows to twice the need: 10 segments make 20
    // points and room for 40, so up to 20 segments then reuse the storage.
    if (points.size() > lineCapacity_) {
        lineCapacity_ = points.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_ * sizeof(host::Vec3)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(points.size() * sizeof(host::Vec3)),
                    points.data());
    shader_.use();
    glUniformMatrix4fv(shader_.mvp(), 1, GL_FALSE, viewProjection_.data());
    glUniformMatrix4fv(shader_.model(), 1, GL_FALSE, Mat4{}.data());
    glUniform1f(shader_.lit(), 0);
    glVertexAttrib3f(1, 0, 1, 0);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // One call per run of segments of one colour.
    for (std::size_t first = 0; first < segments.size();) {
        // Colours red, red, green give two calls: 4 vertices from 0, then 2 from 4. The segments
        // keep their order.
        std::size_t end = first + 1;
        while (end < segments.size() && segments[end].color == segments[first].color)
            ++end;
        const host::Color c = segments[first].color;
        glUniform4f(shader_.color(), c.r, c.g, c.b, c.a);
        glDrawArrays(GL_LINES, static_cast<GLint>(first * 2), static_cast<GLsizei>((end - first) * 2));
        first = end;
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Projects as the GPU would, without z, then maps -1..1 to pixels with y turned over. In an 800 x
// 600 frame, x/w = 0.5 and y/w = 0.5 land at (600, 150). Points beyond the edges still get a
// position, outside the frame.
std::optional<host::Vec2> ScenePass::toScreen(host::Vec3 p) const {
    const Mat4& m = viewProjection_;
    const float x = m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3);
    const float y = m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3);
    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    // Dividing by a negative w would mirror points behind the camera onto the screen.
    if (w <= 1e-4f) return std::nullopt;
    return host::Vec2{(x / w * 0.5f + 0.5f) * static_cast<float>(width_),
                      (0.5f - y / w * 0.5f) * static_cast<float>(height_)};
}

} // namespace window
