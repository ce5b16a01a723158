/*
 * Implements the public side of the world: look-ups by name, path or tag, copying of object trees,
 * requests for destruction, and access to services. createObject makes an object live at once,
 * whereas instantiate builds a copy that is not live, redirects its references and only then calls
 * engine::goLive. destroy merely queues a request; engine::flushDestroyed later runs the hooks and
 * frees the memory. Some service accessors dereference pointers that other parts of the engine
 * must have set first.
 */
#include "engine/content/scene_switcher.h"
#include "engine/subsystem.h"
#include "engine/world/world_impl.h"
#include "engine/world/world_ops.h"
#include "host/debug_draw.h"
#include "host/log.h"
#include "host/reflect.h"

#include <algorithm>
#include <unordered_map>

namespace host {

World::World(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

World::~World() {
    // Everything is queued and flushed here so that the destroy hooks run while the services in
    // impl_ still exist.
    for (GameObject* root : std::vector<GameObject*>(impl_->roots))
        destroy(*root);
    impl_->roots.clear();
    engine::flushDestroyed(*this);
    // Frees objects that no root led to, such as copies that never went live.
    impl_->objects.clear();
}

GameObject& World::createObject(std::string name, Transform* parent) {
    return engine::newObject(*this, std::move(name), parent, true);
}

namespace {

// Roots that share a name are tried in turn, so a path missing under the first can still be found
// under the next. With activeOnly, an inactive root is skipped along with its whole tree.
GameObject* byPath(const std::vector<GameObject*>& roots, std::string_view path, bool activeOnly) {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots) {
        if (root->name() != first || (activeOnly && !root->activeInHierarchy())) continue;
        if (slash == std::string_view::npos) return root;
        Transform* t = root->transform().find(path.substr(slash + 1));
        if (t && (!activeOnly || t->gameObject().activeInHierarchy())) return &t->gameObject();
    }
    return nullptr;
}

} // namespace

// A plain name matches active objects at any depth, earliest created first; a slash makes the
// search start from the roots.
GameObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) return byPath(impl_->roots, nameOrPath, true);
    for (const auto& o : impl_->objects)
        if (o->activeInHierarchy() && o->name() == nameOrPath) return o.get();
    return nullptr;
}

// Unlike find, this also returns inactive objects, and a name without a slash matches roots only.
GameObject* World::findPath(std::string_view path) const { return byPath(impl_->roots, path, false); }

GameObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : impl_->objects)
        if (o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : impl_->objects)
        if (o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

const std::vector<GameObject*>& World::roots() const { return impl_->roots; }

std::vector<GameObject*> World::allObjects() const {
    std::vector<GameObject*> out;
    out.reserve(impl_->objects.size());
    for (const auto& o : impl_->objects)
        out.push_back(o.get());
    return out;
}

namespace {

// Copies depth first and notes the counterpart of each object, transform and component in map,
// which remap needs later. The objects are created with live set to false, so setActive and attach
// run no hooks here.
void copyTree(World& world, const GameObject& from, Transform* parent,
              std::unordered_map<Object*, Object*>& map,
              std::vector<std::pair<const Component*, Component*>>& pairs, std::vector<GameObject*>& made) {
    GameObject& to = engine::newObject(world, from.name(), parent, false);
    made.push_back(&to);
    to.setTag(from.tag());
    to.setLayer(from.layer());
    to.setActive(from.activeSelf());
    to.transform().setLocalPosition(from.transform().localPosition());
    to.transform().setLocalRotation(from.transform().localRotation());
    to.transform().setLocalScale(from.transform().localScale());
    map[const_cast<GameObject*>(&from)] = &to;
    map[const_cast<Transform*>(&from.transform())] = &to.transform();
    for (const auto& c : from.components()) {
        // A kind without clone is left out; references to that component then keep pointing at the
        // original, as map has no entry for it.
        if (!c->type().clone) {
            logError("cannot copy component " + c->type().name + " of " + from.name());
            continue;
        }
        Component& copy = engine::attach(to, c->type().clone(*c), c->type());
        map[c.get()] = &copy;
        pairs.emplace_back(c.get(), &copy);
    }
    for (Transform* child : from.transform().children())
        copyTree(world, child->gameObject(), &to.transform(), map, pairs, made);
}

// References into the copied tree are swapped for their copies, while those to objects outside it,
// and null ones, stay as they are. For example, a door's reference to its own handle moves to the
// new handle, but one to a shared lamp does not.
Value remap(const Value& v, const std::unordered_map<Object*, Object*>& map) {
    if (auto p = v.tryAs<Object*>()) {
        auto it = map.find(*p);
        return it == map.end() ? v : Value(it->second);
    }
    if (auto list = v.tryAs<ValueList>()) {
        ValueList out;
        out.reserve(list->size());
        for (const Value& e : *list)
            out.push_back(remap(e, map));
        return Value(std::move(out));
    }
    return v;
}

// Picks the fields worth remapping; a list is judged by its element type, to any depth.
bool holdsReferences(const FieldType& t) {
    return t.kind == FieldKind::Object || t.kind == FieldKind::Transform || t.kind == FieldKind::Component ||
           t.kind == FieldKind::Binding || (t.kind == FieldKind::List && holdsReferences(*t.element));
}

// The copy stays out of the activation pass until placed.
GameObject& copyDetached(World& world, const GameObject& original, Transform* parent) {
    std::unordered_map<Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::vector<GameObject*> made;
    copyTree(world, original, parent, map, pairs, made);
    // Runs after the whole tree is copied, because a field may refer to an object that was copied
    // later than its holder. Static fields do not belong to the copy and are skipped.
    for (auto& [from, to] : pairs)
        for (const FieldInfo& f : to->type().fields)
            if (!f.isStatic && holdsReferences(f.type)) f.set(to, remap(f.get(from), map));
    return *made.front();
}

} // namespace

// The copy keeps the original's local pose, so under a different parent it can appear elsewhere in
// the world.
GameObject& World::instantiate(const GameObject& original, Transform* parent) {
    GameObject& root = copyDetached(*this, original, parent);
    engine::goLive({&root});
    return root;
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    GameObject& root = copyDetached(*this, original, parent);
    // Placed before it wakes, so its awake hooks see the final pose.
    root.transform().setPositionAndRotation(position, rotation);
    engine::goLive({&root});
    return root;
}

void World::destroy(GameObject& object, float delay) {
    // Only the due time is stored: a delay of 2 requested at time 3 falls due at 5, when
    // flushDestroyed calls destroy again. Until then the object is not marked as destroying.
    if (delay > 0) {
        impl_->timedDestroys.push_back({&object, impl_->time.time() + delay});
        return;
    }
    // Keeps a second request from queueing the object twice.
    if (object.destroying_) return;
    object.destroying_ = true;
    impl_->pendingDestroy.push_back(&object);
}

// Repeats are not filtered here; flushDestroyed skips them, as well as references that have become
// null.
void World::destroy(Component& component) { impl_->pendingComponentDestroy.push_back(&component); }

void World::keepAcrossScenes(GameObject& object) {
    // The mark goes on the root because clearScene checks roots only, so the whole tree around the
    // object is kept.
    object.transform().root().gameObject().persistent_ = true;
}

Time& World::time() { return impl_->time; }
Random& World::random() { return impl_->random; }
Input& World::input() { return impl_->input; }
Audio& World::audio() { return *impl_->audio; }
Application& World::app() { return *impl_->app; }
AdvertService& World::adverts() { return *impl_->adverts; }
VideoAdService& World::videoAdverts() { return *impl_->videoAdverts; }
Scenes& World::scenes() { return *impl_->scenes; }
const Scenes& World::scenes() const { return *impl_->scenes; }
// Settings given to this world take precedence over the global ones.
Settings& World::settings() { return impl_->settings ? *impl_->settings : host::settings(); }
const Assets& World::assets() const { return *impl_->assets; }
Physics& World::physics() { return *impl_->physics; }
Navigation& World::navigation() { return *impl_->navigation; }
DebugDraw& World::debugDraw() { return *impl_->debugDraw; }

} // namespace host
