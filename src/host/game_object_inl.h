#pragma once
// Template members of GameObject and Component.
#include "host/component.h"
#include "host/game_object.h"

namespace host {

template <class T> T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    // An inactive object cuts off its whole branch. Otherwise the search is depth first, so a
    // match deep under the first child beats one on the second child.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto t = getComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (auto t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : getComponents<T>())
        out.push_back(t);
    for (Transform* child : transform_.children())
        for (T* t : child->gameObject().getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T> T* GameObject::getComponentInParent() const {
    // Unlike the downward searches, this one ignores active flags.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

inline bool Component::isActiveAndEnabled() const {
    // owner_ starts null, so it is tested before it is followed.
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

template <class T> T* Component::getComponent() const { return owner_->getComponent<T>(); }

} // namespace host
