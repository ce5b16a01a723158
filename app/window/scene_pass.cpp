#include "scene_pass.h"

#include "primitive_mesh.h"

#include <algorithm>
#include <cstddef>

namespace window {

namespace {

constexpr host::Vec3 kSun{-0.35f, -0.85f, 0.4f};
constexpr host::Color kSky{0.55f, 0.7f, 0.9f, 1};
constexpr host::Color kShadow{0, 0, 0, 0.35f};
constexpr float kShadowHeight = 0.02f;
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
    glBindVertexArray(0);
}

ScenePass::~ScenePass() {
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

void ScenePass::draw(host::World& world, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(kSky.r, kSky.g, kSky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const CameraPose camera = findCamera(world);
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const Mat4 viewProjection = Mat4::perspective(camera.fieldOfView, aspect, 0.1f, 500.0f) *
                                Mat4::view(camera.position, camera.rotation);
    const std::vector<DrawItem> items = collectDrawItems(world, camera.position);

    shader_.use();
    const host::Vec3 sun = kSun.normalized();
    glUniform3f(shader_.light(), sun.x, sun.y, sun.z);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    auto firstClear =
        std::find_if(items.begin(), items.end(), [](const DrawItem& i) { return i.color.a < 1; });
    for (auto it = items.begin(); it != firstClear; ++it)
        drawItem(*it, viewProjection, it->model, it->color, it->lit);

    // Shadows and translucent shapes blend over what is drawn; neither hides what lies behind it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    // Each ground pixel darkens once, however many shapes' shadows cover it.
    glEnable(GL_STENCIL_TEST);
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
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace window
