/*
 * Connects a game object to the engine's world operations: changes of activity and new components
 * are handed to engine functions that run the hooks, while look-ups scan the object's own list.
 */
#include "host/game_object.h"
#include "engine/world/world_ops.h"
#include "host/component.h"
#include "host/log.h"
#include "host/reflect.h"

namespace host {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still read the object.
    components_.clear();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine::refreshActivation(*this);
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) {
        logError("cannot add component " + type.name + " to " + name_);
        return nullptr;
    }
    return &engine::attach(*this, type.create(), type);
}

// Components are tried in the order they were attached, so the earliest match wins when several
// fit the type.
Component* GameObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (type.isInstance(c.get())) return c.get();
    return nullptr;
}

} // namespace host
