/*
 * Turns Bullet's manifolds into hook calls in two stages. collect() reduces them to one touch per
 * collider pair, sorted by id, and merges that list with the one kept from the previous call; what
 * the merge finds is queued in pending_, which dispatch() later empties into the components'
 * hooks. Trigger pairs give enter, stay and exit events, solid pairs an event only when they
 * start. The kept touches hold raw collider pointers, so ids noted by forget() are purged before
 * the next merge reads them.
 */
#include "engine/physics/contact_events.h"

#include "engine/frame/component_call.h"
#include "host/reflect.h"

#include <algorithm>

namespace engine {

namespace {

// False for a collider without a body and for a kinematic one: the solver moves neither.
bool moves(const PhysicsCollider& c) { return c.body && !c.body->kinematic; }

host::Vec3 velocityOf(const PhysicsCollider& c) {
    return c.body ? toHost(c.body->body->getLinearVelocity()) : host::Vec3{};
}

} // namespace

void ContactEvents::collect(btCollisionDispatcher& dispatcher,
                            const std::array<std::uint32_t, host::kLayerCount>& ignored) {
    // Has to come before the merge: an exit for a collider that has left would read through its
    // old pointer.
    dropForgotten();
    nextTriggers_.clear();
    nextContacts_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Masked to 0..31, so the shift below stays inside the 32-bit mask.
        const int l0 = o0->getUserIndex2() & 31, l1 = o1->getUserIndex2() & 31;
        if ((ignored[l0] >> l1) & 1u) continue;
        // Without compound shapes every point of a manifold names the same pair.
        const bool onePair = !o0->getCollisionShape()->isCompound() && !o1->getCollisionShape()->isCompound();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet also keeps points whose surfaces are still apart; a positive distance is a
            // gap, not a touch.
            if (pt.getDistance() > 0) continue;
            PhysicsCollider* c0 = colliderOf(o0, pt.m_index0);
            PhysicsCollider* c1 = colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The lower id goes first, so a pair has one key whichever body Bullet lists first:
            // ids 7 and 3 give {3, 7}. Point and normal are swapped to match, which leaves the
            // normal pointing towards a.
            const bool swap = c1->id < c0->id;
            PhysicsCollider* a = swap ? c1 : c0;
            PhysicsCollider* b = swap ? c0 : c1;
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 n = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            const Touch t{{a->id, b->id},
                          a,
                          b,
                          {toHost(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA()), toHost(n),
                           pt.getDistance()}};
            if (a->trigger || b->trigger) {
                // A trigger needs a body on either side, and a kinematic one will do; a solid
                // contact needs a body the solver moves.
                if (a->body || b->body) nextTriggers_.push_back(t);
            } else if (moves(*a) || moves(*b)) {
                nextContacts_.push_back(t);
            }
            // Reached only after a point has passed the tests above, so a first point with a gap
            // does not hide a later one that touches.
            if (onePair) break;
        }
    }
    // A compound can report a pair at several points. The sort is stable, so the first one found
    // is the one that survives.
    auto settle = [](std::vector<Touch>& v) {
        std::stable_sort(v.begin(), v.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
        v.erase(
            std::unique(v.begin(), v.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
            v.end());
    };
    settle(nextTriggers_);
    settle(nextContacts_);
    // Walk old and new side by side: only in new is a start, in both a stay, only in old an end.
    auto walk = [](const std::vector<Touch>& before, const std::vector<Touch>& now, auto&& onNew,
                   auto&& onBoth, auto&& onGone) {
        // Needs both lists sorted and without duplicates. Before {1,2},{1,5} and now {1,5},{3,4}:
        // {1,2} is gone, {1,5} is in both, {3,4} is new.
        size_t i = 0, j = 0;
        while (i < before.size() || j < now.size()) {
            if (j == now.size() || (i < before.size() && before[i].key < now[j].key))
                onGone(before[i++]);
            else if (i == before.size() || now[j].key < before[i].key)
                onNew(now[j++]);
            else {
                onBoth(now[j++]);
                ++i;
            }
        }
    };
    // Exits follow the step's enters and stays.
    std::vector<const Touch*> exits;
    walk(
        triggers_, nextTriggers_, [&](const Touch& t) { emitTrigger(Kind::Enter, t); },
        [&](const Touch& t) { emitTrigger(Kind::Stay, t); }, [&](const Touch& t) { exits.push_back(&t); });
    for (const Touch* t : exits)
        emitTrigger(Kind::Exit, *t);
    walk(
        contacts_, nextContacts_, [&](const Touch& t) { emitCollision(t); }, [](const Touch&) {},
        [](const Touch&) {});
    // Swapped last, because exits points into triggers_.
    std::swap(triggers_, nextTriggers_);
    std::swap(contacts_, nextContacts_);
}

// Queues one event per side, each naming the other, so both objects hear of the touch.
void ContactEvents::emitTrigger(Kind kind, const Touch& t) {
    pending_.push_back({kind, t.a->component, t.b->component, {}});
    pending_.push_back({kind, t.b->component, t.a->component, {}});
}

void ContactEvents::emitCollision(const Touch& t) {
    // Read after the step, so these are the velocities the solver left. Each side gets its own
    // minus the other's: with a at 3 and b at rest, a is told 3 and b is told -3.
    const host::Vec3 va = velocityOf(*t.a), vb = velocityOf(*t.b);
    auto side = [](const PhysicsCollider& other, host::Vec3 relative, host::ContactPoint contact) {
        host::Collision c;
        c.collider = other.component;
        c.rigidbody = other.body ? other.body->component : nullptr;
        c.transform = &other.component->transform();
        c.gameObject = &other.component->gameObject();
        c.relativeVelocity = relative;
        c.contacts.push_back(contact);
        return c;
    };
    host::ContactPoint flipped = t.contact;
    flipped.normal = -flipped.normal;
    pending_.push_back({Kind::Collision, t.a->component, t.b->component, side(*t.b, va - vb, t.contact)});
    pending_.push_back({Kind::Collision, t.b->component, t.a->component, side(*t.a, vb - va, flipped)});
}

// With no pairs held, the 65th id sets off the tidying; the limit grows with the lists that each
// tidying has to scan.
void ContactEvents::forget(const PhysicsCollider& c) {
    forgotten_.push_back(c.id);
    // Without steps (time stopped) the list is tidied as it grows.
    if (forgotten_.size() > 64 + triggers_.size() + contacts_.size()) dropForgotten();
}

// Sorting the ids makes each lookup a binary search. Erasing keeps the order of the touches, which
// the merge in collect() relies on.
void ContactEvents::dropForgotten() {
    if (forgotten_.empty()) return;
    std::sort(forgotten_.begin(), forgotten_.end());
    auto involves = [this](const Touch& t) {
        return std::binary_search(forgotten_.begin(), forgotten_.end(), t.key.a) ||
               std::binary_search(forgotten_.begin(), forgotten_.end(), t.key.b);
    };
    std::erase_if(triggers_, involves);
    std::erase_if(contacts_, involves);
    forgotten_.clear();
}

void ContactEvents::dispatch() {
    // Taken out first, so events queued while hooks run cannot disturb this loop; they wait for
    // the next dispatch.
    const std::vector<Event> events = std::move(pending_);
    pending_.clear();
    // The test below covers exits too: once either side is off, its exit is dropped like any other
    // event.
    for (const Event& e : events) {
        // An earlier hook may have switched either side off.
        if (!e.self->isActiveAndEnabled() || !e.other->isActiveAndEnabled()) continue;
        const unsigned hook = e.kind == Kind::Collision ? host::HookCollision : host::HookTrigger;
        const auto& components = e.self->gameObject().components();
        // Every component of the object is offered the event, not just the collider. The size is
        // read again each round, as a hook may add components.
        for (size_t i = 0; i < components.size(); ++i) {
            host::Component& c = *components[i];
            // Asked per component, since a hook run earlier in this loop may have disabled this
            // one.
            if (!(c.type().hooks & hook) || !c.isActiveAndEnabled()) continue;
            switch (e.kind) {
            case Kind::Enter:
                callComponent(c, "onTriggerEnter", [&] { c.onTriggerEnter(*e.other); });
                break;
            case Kind::Stay:
                callComponent(c, "onTriggerStay", [&] { c.onTriggerStay(*e.other); });
                break;
            case Kind::Exit:
                callComponent(c, "onTriggerExit", [&] { c.onTriggerExit(*e.other); });
                break;
            case Kind::Collision:
                callComponent(c, "onCollisionEnter", [&] { c.onCollisionEnter(e.collision); });
                break;
            }
        }
    }
}

} // namespace engine
