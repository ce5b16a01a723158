/*
 * Turns a checked SceneRecord into game objects in two passes. create walks the record tree and
 * makes the objects with their components, noting each object in a map from record to object and
 * each component in a pending list. buildScene then converts and sets the fields, when the map can
 * answer any reference, and last passes the roots to goLive.
 */
#include "engine/content/scene_builder.h"

#include "engine/world/world_ops.h"

#include <unordered_map>

namespace engine {

namespace {

using Made = std::unordered_map<const ObjectRecord*, host::GameObject*>;

// Fields still to be set on a made component; record points into the scene, which must outlive the
// build.
struct Pending {
    host::Component* component;
    const ComponentRecord* record;
};

host::GameObject& create(host::World& world, const ObjectRecord& r, host::Transform* parent, Made& made,
                         std::vector<Pending>& pending) {
    host::GameObject& o = newObject(world, r.name, parent, false);
    // Keyed by the record's address, the same one a RefRecord holds.
    made[&r] = &o;
    o.setTag(r.tag);
    o.setLayer(r.layer);
    o.setActive(r.active);
    o.transform().setLocalPosition(r.position);
    o.transform().setLocalRotation(r.rotation);
    o.transform().setLocalScale(r.scale);
    for (const ComponentRecord& c : r.components) {
        host::Component& component = attach(o, c.type->create(), *c.type);
        component.setEnabled(c.enabled);
        pending.push_back({&component, &c});
    }
    for (const ObjectRecord& child : r.children)
        create(world, child, &o.transform(), made, pending);
    return o;
}

host::Value convert(const FieldValue& v, const Made& made);

struct Converter {
    const Made& made;
    host::Value operator()(std::monostate) const { return {}; }
    host::Value operator()(const RefRecord& ref) const {
        // at throws for a record that was not made, so fields are converted only after the whole
        // tree exists.
        host::GameObject* o = made.at(ref.object);
        switch (ref.kind) {
        case host::FieldKind::Transform:
            return host::Value(static_cast<host::Object*>(&o->transform()));
        case host::FieldKind::Component:
            return host::Value(static_cast<host::Object*>(o->getComponent(*ref.component)));
        default:
            return host::Value(static_cast<host::Object*>(o));
        }
    }
    host::Value operator()(const std::vector<FieldValue>& list) const {
        host::ValueList out;
        out.reserve(list.size());
        for (const FieldValue& e : list)
            out.push_back(convert(e, made));
        return host::Value(std::move(out));
    }
    // Bools, numbers, strings, vectors, colors and assets; the overloads above win for their exact
    // types.
    template <class T> host::Value operator()(const T& plain) const { return host::Value(plain); }
};

host::Value convert(const FieldValue& v, const Made& made) { return std::visit(Converter{made}, v.data); }

} // namespace

void buildScene(host::World& world, const SceneRecord& scene) {
    Made made;
    made.reserve(scene.objectCount);
    std::vector<Pending> pending;
    std::vector<host::GameObject*> roots;
    for (const ObjectRecord& r : scene.roots)
        roots.push_back(&create(world, r, nullptr, made, pending));
    for (const Pending& p : pending)
        for (const FieldRecord& f : p.record->fields)
            f.field->set(p.component, convert(f.value, made));
    goLive(roots);
}

} // namespace engine
