/*
 * Drives the life cycle of objects and components and delivers the hooks that belong to it. An
 * object takes part only once it is live, a flag set by newObject or goLive and checked by
 * refreshActivation. Flags on the component make awake run once and make enable and disable
 * alternate. Destruction is deferred: flushDestroyed runs the hooks, takes components off the
 * world's lists and only then frees them. Hooks may change the scene while they run, which is why
 * several loops go by index or over a copy.
 */
#include "engine/world/world_ops.h"

#include "engine/frame/component_call.h"
#include "engine/host_access.h"
#include "engine/subsystem.h"
#include "engine/world/world_impl.h"
#include "host/reflect.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

using host::Component;
using host::GameObject;
using host::Hook;

namespace {

void wake(Component& c) {
    if (!HostAccess::awoken(c)) {
        // Set before the call, so a hook that leads back here does not run awake again.
        HostAccess::awoken(c) = true;
        if (c.type().hooks & host::HookAwake) callComponent(c, "awake", [&c] { c.awake(); });
    }
    // The awake hook may have disabled it or deactivated its object.
    if (c.gameObject().activeInHierarchy()) deliverEnable(c);
}

void setLive(GameObject& o) {
    HostAccess::live(o) = true;
    for (host::Transform* child : o.transform().children())
        setLive(child->gameObject());
}

} // namespace

void deliverEnable(Component& c) {
    // The flag, not enabled alone, decides: once set, further calls do nothing until
    // deliverDisable clears it. It is kept even for kinds that have no hook.
    if (!c.enabled() || HostAccess::enabledHookActive(c)) return;
    HostAccess::enabledHookActive(c) = true;
    if (c.type().hooks & host::HookOnEnable) callComponent(c, "onEnable", [&c] { c.onEnable(); });
}

void deliverDisable(Component& c) {
    if (!HostAccess::enabledHookActive(c)) return;
    HostAccess::enabledHookActive(c) = false;
    if (c.type().hooks & host::HookOnDisable) callComponent(c, "onDisable", [&c] { c.onDisable(); });
}

// The world's objects list owns the result; root and child lists hold plain pointers. With a
// parent, a live request takes on the parent's state, so an object under a parent that is not live
// waits for goLive. With neither a parent nor live, it is not listed as a root yet.
GameObject& newObject(host::World& world, std::string name, host::Transform* parent, bool live) {
    auto& impl = HostAccess::impl(world);
    impl.objects.push_back(std::make_unique<GameObject>(world, std::move(name)));
    GameObject& o = *impl.objects.back();
    host::Slots::adopt(o);
    host::Slots::adopt(o.transform());
    if (parent) {
        HostAccess::attach(o.transform(), *parent);
    } else if (live) {
        impl.roots.push_back(&o);
    }
    if (live) {
        HostAccess::live(o) = parent ? HostAccess::live(parent->gameObject()) : true;
        refreshActivation(o);
    }
    return o;
}

namespace {

// Only sets flags and runs no hooks; wakeTree delivers those afterwards. One inactive object makes
// everything below it inactive, whatever activeSelf says there.
void markActive(GameObject& o, bool parentActive) {
    HostAccess::activeInHierarchy(o) = parentActive && o.activeSelf();
    for (host::Transform* child : o.transform().children())
        markActive(child->gameObject(), o.activeInHierarchy());
}

void wakeTree(GameObject& o) {
    // Size and activity are read again on each turn, since an awake hook may add components or
    // deactivate the object. A component that attach has already woken passes through wake without
    // a second hook.
    for (size_t i = 0; i < HostAccess::components(o).size() && o.activeInHierarchy(); ++i)
        wake(*HostAccess::components(o)[i]);
    // Copied because hooks may change the child list during the walk.
    const auto children = o.transform().children();
    for (host::Transform* child : children)
        wakeTree(child->gameObject());
}

} // namespace

void goLive(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> live;
    for (GameObject* root : roots) {
        host::Transform* parent = root->transform().parent();
        // Skipped roots are not lost: setLive descends through children, so they go live together
        // with the parent's tree.
        if (parent && !HostAccess::live(parent->gameObject())) continue;
        if (!parent) HostAccess::impl(root->world()).roots.push_back(root);
        setLive(*root);
        live.push_back(root);
    }
    // Every object counts as active before the first awake hook runs, so
    // look-ups from awake find objects later in the scene.
    for (GameObject* root : live) {
        host::Transform* parent = root->transform().parent();
        markActive(*root, !parent || parent->gameObject().activeInHierarchy());
    }
    for (GameObject* root : live)
        wakeTree(*root);
}

Component& attach(GameObject& object, std::unique_ptr<Component> component, const host::TypeInfo& type) {
    // The reference stays valid after the pointer is moved, because the component itself does not
    // move.
    Component& c = *component;
    HostAccess::owner(c) = &object;
    HostAccess::type(c) = &type;
    // Owner, type, handle and list entries must be in place before wake, since the awake hook may
    // rely on them.
    host::Slots::adopt(c);
    HostAccess::components(object).push_back(std::move(component));
    auto& impl = HostAccess::impl(object.world());
    impl.components.push_back(&c);
    if (type.hooks & host::HookFixedUpdate) impl.fixedUpdates.push_back(&c);
    if (type.hooks & host::HookUpdate) impl.updates.push_back(&c);
    if (type.hooks & host::HookLateUpdate) impl.lateUpdates.push_back(&c);
    impl.unstarted.push_back(&c);
    impl.byType[&type].push_back(&c);
    // On an object that is inactive or not live, awake waits until goLive or refreshActivation
    // reaches the component.
    if (HostAccess::live(object) && object.activeInHierarchy()) wake(c);
    return c;
}

void refreshActivation(GameObject& o) {
    if (!HostAccess::live(o)) return;
    const host::Transform* parent = o.transform().parent();
    // An object with activeSelf set still counts as inactive under an inactive parent.
    const bool now = HostAccess::activeSelf(o) && !(parent && !parent->gameObject().activeInHierarchy());
    // An unchanged state also ends the recursion, as children depend on this object only through
    // that state.
    if (now == HostAccess::activeInHierarchy(o)) return;
    // Stored before the hooks run, so they see the new state.
    HostAccess::activeInHierarchy(o) = now;
    // Index loops: hooks may add components or children.
    if (now) {
        for (size_t i = 0; i < HostAccess::components(o).size() && HostAccess::activeInHierarchy(o); ++i)
            wake(*HostAccess::components(o)[i]);
    } else {
        for (size_t i = 0; i < HostAccess::components(o).size(); ++i)
            deliverDisable(*HostAccess::components(o)[i]);
        // Deactivation stops routines but not delayed calls; those are cancelled in
        // retireComponent.
        HostAccess::impl(o.world()).routines.stopAllOf(o);
    }
    const auto children = o.transform().children();
    for (host::Transform* child : children)
        refreshActivation(child->gameObject());
}

namespace {

void collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (host::Transform* child : o.transform().children())
        collect(child->gameObject(), out);
}

// Delivers onDisable before onDestroy, and onDestroy only to components that were awoken. The
// memory stays: the caller has to run forget before freeing the component.
void retireComponent(host::World::Impl& impl, Component& c, std::unordered_set<const Component*>& retired) {
    deliverDisable(c);
    impl.routines.stopAll(c);
    impl.delayedCalls.cancelAll(c);
    if (HostAccess::awoken(c) && (c.type().hooks & host::HookOnDestroy))
        callComponent(c, "onDestroy", [&c] { c.onDestroy(); });
    retired.insert(&c);
}

// Drops retired components from the frame's list before their memory goes.
void forget(host::World::Impl& impl, std::unordered_set<const Component*>& retired) {
    if (retired.empty()) return;
    auto gone = [&](const Component* c) { return retired.count(c) != 0; };
    for (auto* list :
         {&impl.components, &impl.fixedUpdates, &impl.updates, &impl.lateUpdates, &impl.unstarted})
        std::erase_if(*list, gone);
    for (auto& [type, list] : impl.byType)
        std::erase_if(list, gone);
    retired.clear();
}

} // namespace

// Handles due timed requests first, then single components, then whole objects. Both kinds of
// removal go through the same stages: hooks, removal from the frame lists, release of memory.
void flushDestroyed(host::World& world) {
    auto& impl = HostAccess::impl(world);
    const double now = impl.time.time();
    for (auto& t : impl.timedDestroys)
        if (t.at <= now && t.object) world.destroy(*t.object);
    // Drops entries that were just carried out and those whose object went before its time.
    std::erase_if(impl.timedDestroys, [now](const auto& t) { return t.at <= now || !t.object; });

    std::unordered_set<const Component*> retired;
    // Moved out first, so components requested by the hooks below wait for the next flush.
    auto components = std::move(impl.pendingComponentDestroy);
    impl.pendingComponentDestroy.clear();
    std::vector<Component*> gone;
    for (const host::Ref<Component>& ref : components) {
        Component* c = ref.get();
        // Covers components already gone and those requested twice.
        if (!c || retired.count(c)) continue;
        retireComponent(impl, *c, retired);
        gone.push_back(c);
    }
    // Must come before the erase below, which frees the components that these lists point to.
    forget(impl, retired);
    for (Component* c : gone) {
        auto& list = HostAccess::components(c->gameObject());
        list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                   list.end());
    }

    // Objects requested by onDestroy hooks are taken in a further round of the same flush.
    while (!impl.pendingDestroy.empty()) {
        auto batch = std::move(impl.pendingDestroy);
        impl.pendingDestroy.clear();
        // In request order, each object before its children; an object also
        // reached through an earlier request goes at its first place.
        std::vector<GameObject*> reached;
        for (GameObject* o : batch)
            if (host::Slots::resolve(o->handle())) collect(*o, reached);
        std::unordered_set<const GameObject*> doomedSet;
        // The set removes duplicates while the vector keeps the order: requests for a child b and
        // then its parent a reach b, a, b and leave b, a.
        std::vector<GameObject*> doomed;
        for (GameObject* o : reached)
            if (doomedSet.insert(o).second) doomed.push_back(o);
        // Index loop: an onDestroy hook may add components, which go too.
        for (GameObject* o : doomed)
            for (size_t i = 0; i < HostAccess::components(*o).size(); ++i)
                retireComponent(impl, *HostAccess::components(*o)[i], retired);
        forget(impl, retired);
        for (GameObject* o : doomed) {
            // Subsystems are told while the object still has its components and its place in the
            // tree.
            for (Subsystem* s : impl.subsystems)
                s->objectDestroyed(*o);
            // Unlinks the transform in both directions, so neither its parent nor its children
            // keep a pointer to it.
            HostAccess::detach(o->transform());
            HostAccess::releaseChildren(o->transform());
        }
        std::erase_if(impl.roots, [&](const GameObject* r) { return doomedSet.count(r) != 0; });
        // This frees the objects, so it comes after the roots have been cleared of them.
        std::erase_if(impl.objects,
                      [&](const std::unique_ptr<GameObject>& p) { return doomedSet.count(p.get()) != 0; });
    }
}

void clearScene(host::World& world) {
    // Persistent roots stay with their whole trees. The flush that follows also carries out
    // requests that were already waiting.
    for (GameObject* root : std::vector<GameObject*>(HostAccess::impl(world).roots))
        if (!HostAccess::persistent(*root)) world.destroy(*root);
    flushDestroyed(world);
}

} // namespace engine
