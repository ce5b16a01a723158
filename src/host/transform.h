#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// The world pose is cached: a read recomputes only what a local change or a
// new parent has made stale, here or above, and reads are O(1) after that.
#include "host/handle.h"
#include "host/math.h"

#include <string_view>
#include <vector>

namespace engine {
struct HostAccess;
}

namespace host {

class GameObject;

enum class Space { World, Self };

class Transform : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        invalidate();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        invalidate();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        invalidate();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const { return pose().position; }
    Quat rotation() const { return pose().rotation; }
    Vec3 lossyScale() const { return pose().scale; }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setPositionAndRotation(Vec3 p, Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void setForward(Vec3 f) { setRotation(Quat::lookRotation(f)); }

    // Local to world and back. Directions ignore scale, vectors do not.
    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }
    Vec3 transformVector(Vec3 v) const;
    Vec3 inverseTransformVector(Vec3 v) const;

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void lookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up());
    void lookAt(const Transform& target, Vec3 worldUp = Vec3::up()) { lookAt(target.position(), worldUp); }

    Transform* parent() const { return parent_; }
    Transform& root();
    // With `keepWorldPose` the world pose stays and the local pose is recomputed.
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a path of names ("Arm/Hand"), inactive ones included.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();

private:
    friend class World;
    friend struct engine::HostAccess;

    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale = Vec3::one();
    };
    const Pose& pose() const {
        if (stale_) refresh();
        return pose_;
    }
    void refresh() const;
    // A stale transform's descendants are stale too, so marking stops there.
    void invalidate() {
        if (!stale_) invalidateTree();
    }
    void invalidateTree();
    void attach(Transform& parent);
    void detach();
    // Leaves the children without a parent, for a parent being destroyed.
    void releaseChildren();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    mutable Pose pose_;
    mutable bool stale_ = true;
};

} // namespace host
