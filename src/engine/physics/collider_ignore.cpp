// Collider pairs kept apart by code. Whole collision objects are kept apart
// by the broadphase filter; the parts of a compound, which share one object,
// by Bullet's child shape pair hooks, which see the shapes the records own.
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <span>

namespace engine {

namespace {

// Query shapes carry no record, so queries are never filtered here.
bool shapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    // Links are added to both records' lists, so an empty list on one side settles the answer
    // without a search.
    const auto* ra = static_cast<const PhysicsCollider*>(a->getUserPointer());
    const auto* rb = static_cast<const PhysicsCollider*>(b->getUserPointer());
    return !ra || !rb || ra->ignoring.empty() || !ignores(*ra, *rb);
}

// Runs during static initialisation and sets Bullet's process-wide callbacks. All worlds share the
// one predicate, which needs no world because it reads the records themselves.
[[maybe_unused]] const bool hooked = [] {
    gCompoundChildShapePairCallback = &shapesMeet;
    gCompoundCompoundChildShapePairCallback = &shapesMeet;
    return true;
}();

// For a lone collider the span points at the caller's `single`, which must therefore outlive the
// span.
std::span<PhysicsCollider* const> collidersOf(const btCollisionObject& o, PhysicsCollider*& single) {
    if (o.getUserIndex() == kBodyObject) return static_cast<const PhysicsBody*>(o.getUserPointer())->parts;
    single = static_cast<PhysicsCollider*>(o.getUserPointer());
    return {&single, 1};
}

bool names(const host::Ref<host::Collider>& ref, const host::Collider& c) { return ref.get() == &c; }

} // namespace

// The pair is stored by component, whether or not the colliders have records yet; the lists in the
// records are links derived from it, which linkIgnores can make later.
void PhysicsWorld::ignoreCollision(host::Collider& a, host::Collider& b, bool ignore) {
    // Records link only within one simulation.
    if (&a == &b || &of(a.world()) != this || &of(b.world()) != this) return;
    // Pairs with a side gone are pruned before the search, as erasing afterwards would invalidate
    // `found`.
    std::erase_if(ignoredPairs_, [](const IgnoredPair& p) { return !p.a || !p.b; });
    const auto found = std::find_if(ignoredPairs_.begin(), ignoredPairs_.end(), [&](const IgnoredPair& p) {
        return (names(p.a, a) && names(p.b, b)) || (names(p.a, b) && names(p.b, a));
    });
    // Already in the wanted state. This keeps links from being doubled and guarantees that the
    // erase below has a valid iterator.
    if (ignore == (found != ignoredPairs_.end())) return;
    if (ignore)
        ignoredPairs_.push_back({&a, &b});
    else
        ignoredPairs_.erase(found);
    PhysicsCollider* ra = a.record_;
    PhysicsCollider* rb = b.record_;
    if (!ra || !rb) return;
    if (ignore) {
        ra->ignoring.push_back(rb);
        rb->ignoring.push_back(ra);
        // Counts linked pairs, not list entries: one step for the two insertions.
        ++ignoreLinks_;
    } else {
        std::erase(ra->ignoring, rb);
        std::erase(rb->ignoring, ra);
        --ignoreLinks_;
    }
    refreshIgnored(*ra);
    refreshIgnored(*rb);
}

bool PhysicsWorld::getIgnoreCollision(const host::Collider& a, const host::Collider& b) const {
    return std::any_of(ignoredPairs_.begin(), ignoredPairs_.end(), [&](const IgnoredPair& p) {
        return (names(p.a, a) && names(p.b, b)) || (names(p.a, b) && names(p.b, a));
    });
}

// A partner without a record is skipped, and the link is made when that partner's own record is
// linked. Calling this twice for one record without unlinkIgnores between would double its links.
void PhysicsWorld::linkIgnores(PhysicsCollider& r) {
    if (ignoredPairs_.empty()) return;
    std::erase_if(ignoredPairs_, [](const IgnoredPair& p) { return !p.a || !p.b; });
    for (const IgnoredPair& p : ignoredPairs_) {
        host::Collider* other = names(p.a, *r.component)   ? p.b.get()
                                : names(p.b, *r.component) ? p.a.get()
                                                           : nullptr;
        if (!other || !other->record_) continue;
        r.ignoring.push_back(other->record_);
        other->record_->ignoring.push_back(&r);
        ++ignoreLinks_;
    }
}

void PhysicsWorld::unlinkIgnores(PhysicsCollider& r) {
    // No collider is paired with itself, so these erasures never touch the list being walked.
    for (PhysicsCollider* other : r.ignoring) {
        std::erase(other->ignoring, &r);
        --ignoreLinks_;
    }
    r.ignoring.clear();
}

void PhysicsWorld::forgetIgnores(const host::Collider& c) {
    std::erase_if(ignoredPairs_, [&](const IgnoredPair& p) { return names(p.a, c) || names(p.b, c); });
}

void PhysicsWorld::refreshIgnored(PhysicsCollider& r) {
    // A part has no collision object to itself, so the pairs of the whole body are refreshed.
    if (r.inCompound) {
        wakeAround(*r.body->body);
        wake(*r.body);
        refreshPairs(*r.body);
        return;
    }
    if (!r.object || !r.object->getBroadphaseHandle()) return;
    if (r.body) wake(*r.body);
    wakeAround(*r.object);
    dynamics_.refreshBroadphaseProxy(r.object.get());
}

// One pair that may still meet keeps the two objects colliding, and the child shape hooks then
// sort out the parts. With parts P and Q against a wall W, ignoring P and W alone gives false;
// ignoring Q and W as well gives true.
bool PhysicsWorld::allIgnored(const btCollisionObject& a, const btCollisionObject& b) const {
    PhysicsCollider* singleA = nullptr;
    PhysicsCollider* singleB = nullptr;
    const auto as = collidersOf(a, singleA);
    const auto bs = collidersOf(b, singleB);
    for (const PhysicsCollider* ca : as)
        for (const PhysicsCollider* cb : bs)
            if (ca->ignoring.empty() || !ignores(*ca, *cb)) return false;
    // With no colliders on a side the loops find nothing to object to, yet nothing was ignored
    // either.
    return !as.empty() && !bs.empty();
}

} // namespace engine
