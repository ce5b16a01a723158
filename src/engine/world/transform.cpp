/*
 * Derives world poses from a tree of local ones and maintains the tree itself. refresh computes a
 * pose from the parent's and caches it, while invalidateTree marks a transform stale and passes
 * this on to its children. The world-space setters convert their input into the parent's frame and
 * store it as a local value. Reparenting has to keep the child lists, the world's root list and
 * the object's activation in step.
 */
#include "host/transform.h"
#include "engine/host_access.h"
#include "engine/world/world_impl.h"
#include "engine/world/world_ops.h"
#include "host/game_object.h"
#include "host/world.h"

#include <algorithm>

namespace host {

void Transform::refresh() const {
    if (parent_) {
        const Pose& p = parent_->pose();
        // The offset is scaled, rotated, then shifted: under an unrotated parent at (10, 0, 0)
        // with scale 2, local (1, 0, 0) lands at (12, 0, 0).
        pose_.position = p.position + p.rotation * scale(p.scale, localPosition_);
        pose_.rotation = p.rotation * localRotation_;
        // Scales multiply per axis, so the shear of a rotated child under an unevenly scaled
        // parent is not represented.
        pose_.scale = scale(p.scale, localScale_);
    } else {
        pose_ = {localPosition_, localRotation_, localScale_};
    }
    stale_ = false;
}

void Transform::invalidateTree() {
    stale_ = true;
    for (Transform* child : children_)
        child->invalidate();
}

namespace {
Vec3 divide(Vec3 v, Vec3 s) {
    // A scale near zero cannot be inverted; returning 0 for that axis keeps infinities out of the
    // result.
    auto d = [](float a, float b) { return std::abs(b) < kEpsilon ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
} // namespace

void Transform::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

// refresh puts the parent's rotation on the left, so its inverse has to go on the left as well.
void Transform::setRotation(Quat q) { setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q); }

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::transformPoint(Vec3 p) const { return position() + rotation() * scale(lossyScale(), p); }

// Undoes transformPoint in reverse order: shift back, rotate back, then divide by the scale.
Vec3 Transform::inverseTransformPoint(Vec3 p) const {
    return divide(rotation().inverse() * (p - position()), lossyScale());
}

Vec3 Transform::transformVector(Vec3 v) const { return rotation() * scale(lossyScale(), v); }

Vec3 Transform::inverseTransformVector(Vec3 v) const {
    return divide(rotation().inverse() * v, lossyScale());
}

void Transform::translate(Vec3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

namespace {
void turn(Transform& t, Quat q, Space space) {
    // A factor on the right turns about the object's own axes, one on the left about the world's.
    if (space == Space::Self)
        t.setLocalRotation(t.localRotation() * q);
    else
        t.setRotation(q * t.rotation());
}
} // namespace

void Transform::rotate(Vec3 eulerDegrees, Space space) { turn(*this, Quat::euler(eulerDegrees), space); }

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    turn(*this, Quat::angleAxis(degrees, axis), space);
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat q = Quat::angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
    const Vec3 dir = worldPoint - position();
    // A target at the transform's own position gives no direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < kEpsilon * kEpsilon) return;
    setRotation(Quat::lookRotation(dir, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::child(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

// Takes one path segment per round and does not backtrack: the first child with a matching name is
// followed even if a later namesake holds the rest of the path. An empty path gives null, not this
// transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

// A transform counts as its own child here, which lets setParent refuse itself and its descendants
// with one test.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::attach(Transform& parent) {
    parent_ = &parent;
    parent.children_.push_back(this);
    invalidate();
}

void Transform::detach() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
        invalidate();
    }
}

void Transform::releaseChildren() {
    // Unlinks by hand, since calling detach would erase from children_ while this loop walks it.
    for (Transform* child : children_) {
        child->parent_ = nullptr;
        child->invalidate();
    }
    children_.clear();
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    // Going under itself or a descendant would close a cycle, and walks up the parents would never
    // end.
    if (parent == parent_ || (parent && parent->isChildOf(*this))) return;
    // Read before the links change, because the world pose depends on the old parent.
    const Vec3 p = position();
    const Quat r = rotation();
    const Vec3 s = lossyScale();
    auto& roots = owner_->world().impl().roots;
    if (parent_)
        detach();
    else
        roots.erase(std::remove(roots.begin(), roots.end(), owner_), roots.end());
    // A parentless object that is not live stays off the root list until goLive puts it there.
    if (parent)
        attach(*parent);
    else if (engine::HostAccess::live(*owner_))
        roots.push_back(owner_);
    if (keepWorldPose) {
        // These convert through the new parent, so they must follow the attachment.
        setPosition(p);
        setRotation(r);
        if (parent) {
            const Vec3 ps = parent->lossyScale();
            // A world scale of 6 under a parent scale of 2 becomes 3; for a parent axis near zero
            // the old world scale is stored undivided.
            auto d = [](float a, float b) { return std::abs(b) < kEpsilon ? a : a / b; };
            setLocalScale({d(s.x, ps.x), d(s.y, ps.y), d(s.z, ps.z)});
        } else {
            setLocalScale(s);
        }
    }
    // Comes last, so hooks set off by the new parent's activity see the finished links and pose.
    engine::refreshActivation(*owner_);
}

int Transform::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : std::vector<Transform*>();
    if (!parent_) {
        const auto& roots = owner_->world().roots();
        auto it = std::find(roots.begin(), roots.end(), owner_);
        // An object absent from the root list, such as a copy not yet live, reports 0.
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<int>(it - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the erase, so index is the final place: in {a, b, c}, moving a to 1 gives
        // {b, a, c}, and moving it to 5 gives {b, c, a}.
        const auto at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    if (parent_)
        move(parent_->children_, this);
    else
        move(owner_->world().impl().roots, owner_);
}

void Transform::setAsLastSibling() {
    // This is one past the last place; the clamp in setSiblingIndex brings it back.
    setSiblingIndex(parent_ ? parent_->childCount() : static_cast<int>(owner_->world().roots().size()));
}

} // namespace host
