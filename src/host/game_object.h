/*
 * Holds a scene object's identity and flags, and owns its components through unique_ptr, while the
 * transform lives inside the object itself. World and engine::HostAccess are friends and can write
 * the private flags directly. Child and parent searches follow the transform's links; their
 * template bodies come from the header included at the end, once the class is complete.
 */
#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
#include "host/handle.h"
#include "host/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct HostAccess;
}

namespace host {

class Component;
class World;
struct TypeInfo;

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;
    // Not copyable: components hold a raw pointer back to their owner, and unique_ptr keeps them
    // with a single one.
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // The object's own flag; activeInHierarchy() is the one that the child searches and
    // Component::isActiveAndEnabled() test.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Marked for destruction at the end of this frame.
    bool destroying() const { return destroying_; }

    Component* addComponent(const TypeInfo& type);
    template <class T> T* addComponent();
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* getComponent(const TypeInfo& type) const;
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

private:
    friend class World;
    friend struct engine::HostAccess;
    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // kept by the world
    bool destroying_ = false;
    bool persistent_ = false;
    bool live_ = false; // part of the running world (not mid-build)
    Transform transform_;
    // Declared after transform_, so any components left at destruction go first, while the
    // transform still exists.
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace host

#include "host/game_object_inl.h"
