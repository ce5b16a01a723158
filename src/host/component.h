#pragma once
// Base of every behaviour and every host component. The host calls the hooks
// a kind overrides; the frame order is fixed by the world.
#include "host/handle.h"
#include "host/routine.h"

#include <string>
#include <string_view>

namespace engine {
struct HostAccess;
}

namespace host {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct TypeInfo;

class Component : public Object {
public:
    Component() = default;
    // Copies carry designer state only; host bookkeeping starts afresh.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    inline bool isActiveAndEnabled() const;

    // Hooks. Override only what the kind needs; the host skips the rest.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onAnimatorMove() {}
    virtual void onAnimatorIK(int) {}

    // Routines belong to this component; they stop with its object's
    // deactivation or destruction.
    RoutineRef startRoutine(Routine routine, std::string name = {});
    void stopRoutine(std::string_view name);
    void stopRoutine(const RoutineRef& routine);
    void stopAllRoutines();

    // Delayed calls of this component's operations by name, in game time.
    // They survive deactivation; only cancelling or destruction ends them.
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float interval);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

    template <class T> T* getComponent() const;

private:
    friend class World;
    friend struct engine::HostAccess;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledHookActive_ = false; // onEnable delivered, onDisable pending
};

} // namespace host
