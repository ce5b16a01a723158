/*
 * Copies what is to be drawn out of the world into one RenderView. The camera is settled first,
 * because each primitive is then tested against its position. Primitives, lines, fragments,
 * widgets and debug shapes follow, each in its own pass. Primitives and fragments that ride a
 * Rigidbody have their pose corrected by a single Drawn, so they all use the same moment between
 * physics steps.
 */
#include "engine/render/render_view_builder.h"

#include "engine/content/scene_switcher.h"
#include "engine/host_access.h"
#include "engine/physics/physics_world.h"
#include "engine/world/world_impl.h"
#include "host/line.h"
#include "host/physics.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using host::Vec3;

bool endsWith(std::string_view s, std::string_view tail) {
    // The size test comes first, since the subtraction would wrap around for a text shorter than
    // the tail.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Accepts null, so a getComponent result can be passed straight in.
bool live(const host::Component* c) { return c && c->isActiveAndEnabled(); }

template <class T> const std::vector<host::Component*>& all(host::World& world) {
    return HostAccess::impl(world).ofType(host::typeInfo<T>());
}

// Without a material the result keeps its defaults and `present` is not set. A texture contributes
// only its colour.
host::ViewMaterial materialOf(const host::Material* m) {
    host::ViewMaterial out;
    if (!m) return out;
    out.present = true;
    out.color = m->color();
    if (const host::Texture* t = m->mainTexture()) out.texture = t->color();
    return out;
}

// A body on the object or above it moves it between frames.
const host::Rigidbody* riddenBody(const host::GameObject& o) {
    // Starts at the object itself and climbs, so the nearest live body wins. A disabled body is
    // passed over and the climb goes on.
    for (const host::Transform* t = &o.transform(); t; t = t->parent())
        if (const auto* rb = t->gameObject().getComponent<host::Rigidbody>(); live(rb)) return rb;
    return nullptr;
}

// Poses of things that ride bodies, drawn between the last two physics steps.
class Drawn {
public:
    // The fraction is the share of a physics step still waiting in the accumulator: 0.005 s left
    // of a 0.02 s step gives 0.25.
    explicit Drawn(host::World& world)
        : physics_(PhysicsWorld::of(world)),
          fraction_(
              static_cast<float>(HostAccess::impl(world).fixedAccumulator / world.time().fixedDeltaTime())) {}

    // Changes the pose in place. With no body, or no move known for it, the pose stays as the
    // transform gave it.
    void place(const host::Rigidbody* body, Vec3& position, host::Quat& rotation) const {
        if (!body) return;
        const auto move = physics_.drawnMove(*body, fraction_);
        if (!move) return;
        // The move stands on the left, so it acts in world space on the finished pose, and a child
        // keeps its offset from the body.
        const btTransform at = *move * pose(position, rotation);
        position = toHost(at.getOrigin());
        rotation = toHost(at.getRotation());
    }

private:
    const PhysicsWorld& physics_;
    float fraction_;
};

// The unit primitive's half extent along each axis.
Vec3 halfExtent(host::PrimitiveMesh mesh) {
    // A capsule or cylinder is 2 high and 1 wide; a plane is 10 by 10 with no height.
    switch (mesh) {
    case host::PrimitiveMesh::Capsule:
    case host::PrimitiveMesh::Cylinder:
        return {0.5f, 1, 0.5f};
    case host::PrimitiveMesh::Plane:
        return {5, 0, 5};
    default:
        return {0.5f, 0.5f, 0.5f};
    }
}

// Within the primitive's box: a body seen from its own eyes would hide the view.
bool holds(const host::ViewRenderer& r, Vec3 point) {
    // The point is turned into the shape's own axes, and scale is applied to the extents rather
    // than divided out of the point, so a zero scale is harmless. The absolute values below allow
    // for mirrored scales. The comparisons are strict, so a plane, with a half height of 0, never
    // holds a point.
    const Vec3 local = r.rotation.inverse() * (point - r.position);
    const Vec3 half = host::scale(r.scale, halfExtent(r.mesh));
    return std::fabs(local.x) < std::fabs(half.x) && std::fabs(local.y) < std::fabs(half.y) &&
           std::fabs(local.z) < std::fabs(half.z);
}

// Its lowest point is above the ground's depth; a plane is the ground.
bool castsOnGround(const host::ViewRenderer& r) {
    if (r.mesh == host::PrimitiveMesh::Plane) return false;
    const Vec3 half = host::scale(r.scale, halfExtent(r.mesh));
    // Adds up how far each rotated half axis reaches vertically. An upright unit cube reaches 0.5
    // and one rolled by 45 degrees about 0.71. With its centre at 0.4, the first has its lowest
    // point at -0.1 and casts; the second, at about -0.31, does not.
    const float reach = std::fabs((r.rotation * Vec3::right()).y * half.x) +
                        std::fabs((r.rotation * Vec3::up()).y * half.y) +
                        std::fabs((r.rotation * Vec3::forward()).y * half.z);
    return r.position.y - reach > -0.25f;
}

// Looks at the object and its direct children, no deeper.
bool hasOwnText(const host::GameObject& o) {
    if (live(o.getComponent<host::Text>())) return true;
    for (host::Transform* t : o.transform().children())
        if (t->gameObject().activeInHierarchy() && live(t->gameObject().getComponent<host::Text>()))
            return true;
    return false;
}

// The on-screen stick is a kit's kind, which the engine does not include: its
// deflection is read through the registry, by the names the kit declares.
std::optional<host::Vec2> stickOf(const host::GameObject& o) {
    // Looked up once, at the first call, and the answer is kept even when it is null. The kit's
    // kind must therefore be registered before the first widget is built.
    static const host::TypeInfo* const stick = host::findType("OnScreenJoystick");
    if (!stick) return std::nullopt;
    const host::Component* c = o.getComponent(*stick);
    if (!live(c)) return std::nullopt;
    for (const host::FieldInfo& f : stick->fields)
        if (f.name == "stick")
            if (const host::Value v = f.get(c); v.is<host::Vec2>()) return v.as<host::Vec2>();
    return std::nullopt;
}

// The optional parts are filled only from live components, so a disabled Image or Text leaves its
// part unset. An Image without a sprite still gives a picture, with an empty name.
host::ViewWidget widgetOf(const host::UiElement& e) {
    const host::GameObject& o = *e.object;
    host::ViewWidget w;
    w.object = e.object;
    w.name = o.name();
    w.rect = e.rect;
    w.scale = e.scale;
    w.parent = e.parent;
    if (const auto* im = o.getComponent<host::Image>(); live(im))
        w.image = host::ViewWidget::Picture{im->sprite ? im->sprite->name() : "", im->color, im->fillAmount};
    w.button = live(o.getComponent<host::Button>());
    w.hasOwnText = hasOwnText(o);
    if (const auto* f = o.getComponent<host::InputField>(); live(f))
        w.field = host::ViewWidget::Field{f->text, f->interactable};
    if (const auto* t = o.getComponent<host::Text>(); live(t))
        w.text = host::ViewWidget::Words{t->text, t->color, t->fontSize, t->alignment};
    w.stick = stickOf(o);
    return w;
}

} // namespace

// Tries the two tags in order, then the first active root whose name ends in "Camera"; cameras
// deeper in the tree are found by tag only. If all fail, a fixed viewpoint with a null object is
// returned. buildRenderView replaces the 60 degrees given here.
host::ViewCamera chooseCamera(const host::World& world) {
    host::GameObject* camera = world.findWithTag("MainCamera");
    if (!camera) camera = world.findWithTag("carcamera");
    if (!camera)
        for (host::GameObject* root : world.roots())
            if (root->activeInHierarchy() && endsWith(root->name(), "Camera")) {
                camera = root;
                break;
            }
    if (camera) return {camera->transform().position(), camera->transform().rotation(), 60, camera};
    return {{1, 1.4f, 0}, host::Quat::euler(8, 0, 0), 60, nullptr};
}

// Screens of 16:9 or wider get 60 degrees. Narrower ones get a taller angle that keeps the
// horizontal view of 16:9: at 4:3 the half-angle tangent grows from 0.577 to 0.770, giving about
// 75 degrees. A zero or negative size also gives 60, which avoids dividing by zero.
float verticalFieldOfView(float screenWidth, float screenHeight) {
    constexpr float kDegrees = 60, kWidest = 16.0f / 9, kRadians = 3.14159265f / 180;
    if (screenWidth <= 0 || screenHeight <= 0 || screenWidth / screenHeight >= kWidest) return kDegrees;
    const float tanHalf = std::tan(kDegrees / 2 * kRadians) * kWidest / (screenWidth / screenHeight);
    return 2 * std::atan(tanHalf) / kRadians;
}

host::RenderView buildRenderView(host::World& world, float screenWidth, float screenHeight,
                                 const std::vector<host::DebugShape>* shapes) {
    host::RenderView view;
    view.frame = world.time().frameCount();
    view.screenWidth = screenWidth;
    view.screenHeight = screenHeight;
    view.camera = chooseCamera(world);
    view.camera.fieldOfView = verticalFieldOfView(screenWidth, screenHeight);
    const Drawn drawn(world);
    if (const SceneSwitcher* scenes = HostAccess::impl(world).scenes.get()) view.help = scenes->activeHelp();
    for (host::Component* c : all<host::Renderer>(world)) {
        auto* r = static_cast<host::Renderer*>(c);
        const auto mesh = r->primitive();
        // A Renderer beside a Line is no shape of its own; the line pass below takes its material.
        if (!mesh || !r->isActiveAndEnabled() || r->gameObject().getComponent<host::Line>()) continue;
        const host::Transform& t = r->transform();
        const host::Rigidbody* body = riddenBody(r->gameObject());
        Vec3 position = t.transformPoint(r->center);
        host::Quat rotation = t.rotation();
        drawn.place(body, position, rotation);
        host::ViewRenderer shape{
            &r->gameObject(),        *mesh, position,       rotation, host::scale(t.lossyScale(), r->size),
            materialOf(r->material), true,  body != nullptr};
        // Needs the finished shape, since the test reads the drawn position, rotation and scale.
        // The `true` given above is only a placeholder.
        shape.castsShadow = castsOnGround(shape);
        if (!holds(shape, view.camera.position)) view.renderers.push_back(shape);
    }
    for (host::Component* c : all<host::Line>(world)) {
        if (!c->isActiveAndEnabled()) continue;
        const auto& line = *static_cast<host::Line*>(c);
        host::ViewLine v{line.worldStart(), line.worldEnd(), line.startWidth, line.endWidth, false, {}};
        // The Renderer only lends its material here, so whether it is enabled is not asked.
        if (const auto* r = line.gameObject().getComponent<host::Renderer>()) {
            v.hasRenderer = true;
            v.material = materialOf(r->material);
        }
        view.lines.push_back(v);
    }
    for (host::Component* c : all<host::BoxCollider>(world)) {
        host::GameObject& o = c->gameObject();
        // The tail includes a space, so "wall fragment" matches and "fragment" alone does not.
        // Objects with a Renderer are left to the first pass.
        if (!o.activeInHierarchy() || !endsWith(o.name(), " fragment") || o.getComponent<host::Renderer>())
            continue;
        const host::Rigidbody* body = riddenBody(o);
        host::ViewFragment f{&o, o.transform().position(), o.transform().rotation(),
                             static_cast<host::BoxCollider*>(c)->size, body != nullptr};
        drawn.place(body, f.position, f.rotation);
        view.fragments.push_back(f);
    }
    // Without a positive screen size there is no layout and the widget list stays empty.
    if (screenWidth > 0 && screenHeight > 0)
        for (const host::UiElement& e : host::layoutScreen(world, screenWidth, screenHeight))
            view.widgets.push_back(widgetOf(e));
    // Copied, so the view does not change when the source list does.
    if (shapes) view.debugShapes = *shapes;
    return view;
}

} // namespace engine
