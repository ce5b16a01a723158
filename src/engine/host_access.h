/*
 * Forwards to members of World, GameObject, Transform and Component, so engine code reaches them
 * through one struct. Many accessors return references, so callers can write the field too, as
 * runStarts does with started().
 */
#pragma once
// The engine's view of host object internals that the game must not touch.
#include "host/component.h"
#include "host/game_object.h"
#include "host/transform.h"
#include "host/world.h"

namespace engine {

struct HostAccess {
    static host::World::Impl& impl(host::World& w) { return w.impl(); }
    static bool& live(host::GameObject& o) { return o.live_; }
    // Writing through this skips the refreshActivation that GameObject::setActive runs.
    static bool& activeSelf(host::GameObject& o) { return o.activeSelf_; }
    static bool& activeInHierarchy(host::GameObject& o) { return o.activeInHierarchy_; }
    // Returned by value: the engine can read this flag here but not change it.
    static bool persistent(const host::GameObject& o) { return o.persistent_; }
    static auto& components(host::GameObject& o) { return o.components_; }
    static void attach(host::Transform& t, host::Transform& parent) { t.attach(parent); }
    static void detach(host::Transform& t) { t.detach(); }
    static void releaseChildren(host::Transform& t) { t.releaseChildren(); }
    // A reference to the pointer itself, so the owner can be set as well as read.
    static host::GameObject*& owner(host::Component& c) { return c.owner_; }
    static const host::TypeInfo*& type(host::Component& c) { return c.type_; }
    static bool& awoken(host::Component& c) { return c.awoken_; }
    static bool& started(host::Component& c) { return c.started_; }
    static bool& enabledHookActive(host::Component& c) { return c.enabledHookActive_; }
};

} // namespace engine
