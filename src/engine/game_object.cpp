/*
 * Implements the object, transform and component calls that game code makes, and passes their
 * effects on to the engine. Activity and enable changes store the flag first and then let the
 * engine deliver the hooks. Transforms keep the hierarchy: an object sits either in its parent's
 * child list or, when live and parentless, in the world's roots. Routines and delayed calls are
 * handed to the world's schedulers, with the component as owner.
 */
#include "engine/host_access.h"
#include "engine/world_impl.h"
#include "engine/world_ops.h"
#include "host/log.h"
#include "host/reflect.h"

#include <algorithm>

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

// A type without a create function cannot be instantiated, so the result is null after a logged
// error. Callers must be ready for that.
Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) {
        logError("cannot add component " + type.name + " to " + name_);
        return nullptr;
    }
    return &engine::attach(*this, type.create(), type);
}

// With several matches, the first in the component list wins.
Component* GameObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (type.isInstance(c.get())) return c.get();
    return nullptr;
}

// Does nothing if the parent stays the same or lies below this transform, which would close a loop
// in the hierarchy. The world pose is read first, while the old parent still applies.
void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || (parent && parent->isChildOf(*this))) return;
    const Vec3 p = position();
    const Quat r = rotation();
    const Vec3 s = lossyScale();
    auto& roots = owner_->world().impl().roots;
    if (parent_)
        detach();
    else
        roots.erase(std::remove(roots.begin(), roots.end(), owner_), roots.end());
    parent_ = parent;
    // An object that is not live joins no list when it loses its parent.
    if (parent)
        parent->children_.push_back(this);
    else if (engine::HostAccess::live(*owner_))
        roots.push_back(owner_);
    if (keepWorldPose) {
        setPosition(p);
        setRotation(r);
        if (parent) {
            const Vec3 ps = parent->lossyScale();
            // Divides world scale by the parent's to get the local one: 6 under a parent of 2
            // becomes 3. Under a parent scale near zero the world value is kept, which avoids a
            // division by zero.
            auto d = [](float a, float b) { return std::abs(b) < kEpsilon ? a : a / b; };
            localScale_ = {d(s.x, ps.x), d(s.y, ps.y), d(s.z, ps.z)};
        } else {
            localScale_ = s;
        }
    }
    // The new parent may be inactive where the old one was active, or the reverse.
    engine::refreshActivation(*owner_);
}

void Transform::setSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The index counts places after the item has been taken out: moving A to 2 in A B C D
        // gives B C A D. Values outside the list are clamped to its ends.
        const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (parent_)
        move(parent_->children_, this);
    else
        move(owner_->world().impl().roots, owner_);
}

void Transform::setAsLastSibling() {
    // The count is one more than the last valid place; setSiblingIndex clamps it once the item is
    // out of the list.
    setSiblingIndex(parent_ ? parent_->childCount() : static_cast<int>(owner_->world().roots().size()));
}

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const { return owner_->world(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is kept even when no hook is due now, that is, without an owner, under an
    // inactive object or before awakening.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (enabled)
        engine::deliverEnable(*this);
    else
        engine::deliverDisable(*this);
}

RoutineRef Component::startRoutine(Routine routine, std::string name) {
    if (!owner_->activeInHierarchy()) {
        logError("routine " + name + " not started: " + owner_->name() + " is inactive");
        return RoutineRef();
    }
    auto& impl = world().impl();
    const Time& t = impl.time;
    return impl.routines.start(*this, std::move(routine), std::move(name),
                               {t.frameCount(), t.time(), t.realTime()});
}

void Component::stopRoutine(std::string_view name) { world().impl().routines.stop(*this, name); }
void Component::stopRoutine(const RoutineRef& routine) { world().impl().routines.stop(routine); }
void Component::stopAllRoutines() { world().impl().routines.stopAll(*this); }

void Component::invoke(std::string_view operation, float delay) {
    // Due times are in game time, so time scale affects them: a delay of 2 asked for at 10 is due
    // at 12.
    world().impl().delayedCalls.add(*this, operation, world().time().time() + delay, 0);
}

void Component::invokeRepeating(std::string_view operation, float delay, float interval) {
    world().impl().delayedCalls.add(*this, operation, world().time().time() + delay, interval);
}

void Component::cancelInvoke(std::string_view operation) {
    world().impl().delayedCalls.cancel(*this, operation);
}
void Component::cancelInvoke() { world().impl().delayedCalls.cancelAll(*this); }
bool Component::isInvoking(std::string_view operation) const {
    return owner_->world().impl().delayedCalls.pending(*this, operation);
}

} // namespace host
