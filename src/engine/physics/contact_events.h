#pragma once
// Trigger and collision bookkeeping: touching pairs are read from Bullet's
// contact manifolds after a step, compared with the previous step's and
// turned into events that are handed to the components afterwards.
#include "engine/physics/physics_records.h"

#include <array>
#include <compare>
#include <cstdint>
#include <vector>

namespace engine {

class ContactEvents {
public:
    // `ignored[a]` has bit b set when layers a and b do not interact.
    void collect(btCollisionDispatcher& dispatcher,
                 const std::array<std::uint32_t, host::kLayerCount>& ignored);
    // Calls the hooks for the events of the last collect.
    void dispatch();
    // Drops the collider's pairs without events (it left the simulation);
    // they go at the next collect, so removing many colliders stays linear.
    void forget(const PhysicsCollider& c);

private:
    struct Key {
        std::uint64_t a, b;
        auto operator<=>(const Key&) const = default;
    };
    struct Touch {
        Key key;
        PhysicsCollider* a;
        PhysicsCollider* b;
        host::ContactPoint contact; // seen from a
    };
    enum class Kind { Enter, Stay, Exit, Collision };
    struct Event {
        Kind kind;
        host::Collider* self;
        host::Collider* other;
        host::Collision collision;
    };

    void dropForgotten();
    void emitTrigger(Kind kind, const Touch& t);
    void emitCollision(const Touch& t);

    // Sorted by key, one entry per pair.
    std::vector<Touch> triggers_;
    std::vector<Touch> contacts_;
    std::vector<Touch> nextTriggers_;
    std::vector<Touch> nextContacts_;
    std::vector<Event> pending_;
    std::vector<std::uint64_t> forgotten_; // collider ids
};

} // namespace engine
