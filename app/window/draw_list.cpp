#include "draw_list.h"

#include "engine/host_access.h"
#include "engine/world/world_impl.h"
#include "host/line.h"
#include "host/physics.h"

#include <algorithm>
#include <cmath>

namespace window {

namespace {

using host::Color;
using host::Vec3;

constexpr Color kFragment{0.35f, 0.3f, 0.28f, 1};
constexpr Color kNoMaterial{0.7f, 0.7f, 0.7f, 1};

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color materialColor(const host::Material* m) {
    if (!m) return kNoMaterial;
    const host::Texture* t = m->mainTexture();
    return t ? times(m->color(), t->color()) : m->color();
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

template <class T> const std::vector<host::Component*>& all(host::World& world) {
    return engine::HostAccess::impl(world).ofType(host::typeInfo<T>());
}

// Casts no shadow when it reaches below the ground (the ground itself).
bool castsOnGround(const host::Transform& t) {
    const Vec3 s = t.lossyScale();
    const float reach = 0.5f * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return t.position().y - reach > -0.25f;
}

DrawItem lineItem(const host::Line& line) {
    const Vec3 a = line.worldStart(), b = line.worldEnd();
    const Vec3 along = b - a;
    const float length = along.magnitude();
    const float width = std::max(0.01f, 0.5f * (line.startWidth + line.endWidth));
    const host::Quat turn =
        length > 1e-5f ? host::Quat::lookRotation(
                             along, std::fabs(along.normalized().y) > 0.99f ? Vec3::forward() : Vec3::up())
                       : host::Quat::identity();
    DrawItem item;
    item.model = Mat4::pose((a + b) * 0.5f, turn, {width, width, length});
    item.color = Color{1, 0.3f, 0.2f, 1};
    if (const auto* r = line.gameObject().getComponent<host::Renderer>())
        item.color = materialColor(r->material);
    item.lit = false;
    item.castsShadow = false;
    return item;
}

} // namespace

CameraPose findCamera(host::World& world) {
    host::GameObject* camera = world.findWithTag("MainCamera");
    if (!camera) camera = world.findWithTag("carcamera");
    if (!camera)
        for (host::GameObject* root : world.roots())
            if (root->activeInHierarchy() && endsWith(root->name(), "Camera")) {
                camera = root;
                break;
            }
    if (camera) return {camera->transform().position(), camera->transform().rotation(), 60};
    return {{1, 1.4f, 0}, host::Quat::euler(8, 0, 0), 60};
}

std::vector<DrawItem> collectDrawItems(host::World& world, Vec3 eye) {
    std::vector<DrawItem> items;
    for (host::Component* c : all<host::Renderer>(world)) {
        auto* r = static_cast<host::Renderer*>(c);
        const auto mesh = r->primitive();
        if (!mesh || !r->isActiveAndEnabled() || r->gameObject().getComponent<host::Line>()) continue;
        const host::Transform& t = r->transform();
        DrawItem item;
        item.mesh = *mesh;
        item.model = Mat4::pose(t.position(), t.rotation(), t.lossyScale());
        item.color = materialColor(r->material);
        item.castsShadow = *mesh != host::PrimitiveMesh::Plane && castsOnGround(t);
        items.push_back(item);
    }
    for (host::Component* c : all<host::Line>(world))
        if (c->isActiveAndEnabled()) items.push_back(lineItem(*static_cast<host::Line*>(c)));
    for (host::Component* c : all<host::BoxCollider>(world)) {
        host::GameObject& o = c->gameObject();
        if (!o.activeInHierarchy() || !endsWith(o.name(), " fragment") || o.getComponent<host::Renderer>())
            continue;
        DrawItem item;
        item.model = Mat4::pose(o.transform().position(), o.transform().rotation(),
                                static_cast<host::BoxCollider*>(c)->size);
        item.color = kFragment;
        items.push_back(item);
    }
    // Translucent items last, back to front, so what is behind them shows.
    auto depth = [&](const DrawItem& i) {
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
