/*
 * Mirrors host colliders, rigidbodies and joints into a Bullet dynamics world and copies the
 * simulated motion back to their transforms. Each component points at its record through
 * `record_`, and the record owns the Bullet object made for it. A solid collider under a body
 * becomes part of that body's shape, while a trigger or a collider without a body gets a collision
 * object of its own. A step pulls changed host values in first, simulates once, then writes poses
 * out and dispatches events. Changes are found by comparing host values with those last pushed or
 * written, so whatever writes a transform here must record the result too.
 */
#include "engine/physics/physics_world.h"

#include "engine/world/world_impl.h"
#include "host/reflect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Position and rotation only. Scale comes in through the shape parameters and centerOffset.
btTransform objectPose(const host::Transform& t) { return pose(t.position(), t.rotation()); }

// Near enough that a part's pose need not be pushed again.
bool samePose(const btTransform& a, const btTransform& b) {
    // The limit is on the squared distance, so 1e-12 means origins within 1e-6 units. The outer
    // abs of the dot product is there because q and -q are the same rotation, with dot products of
    // 1 and -1.
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7f;
}

// The search starts at the collider's own object and climbs. A disabled body is passed over, so
// its colliders fall to the next enabled body above, or to none.
host::Rigidbody* nearestBody(const host::Collider& c) {
    for (const host::Transform* t = &c.transform(); t; t = t->parent())
        for (host::Rigidbody* rb : t->gameObject().getComponents<host::Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

// The returned pointer owns the physics world; the host world's impl keeps a plain pointer to the
// same object.
std::unique_ptr<Subsystem> makePhysics(host::World& world) {
    auto physics = std::make_unique<PhysicsWorld>();
    HostAccess::impl(world).physics = physics.get();
    return physics;
}

// Runs during static initialisation. Nothing reads the variable, which exists to make the call
// happen.
[[maybe_unused]] const bool registered = registerSubsystem(0, &makePhysics);

} // namespace

// Bullet asks this when two bounds begin to overlap and keeps the pair it accepts. A change to
// anything read here therefore needs refreshBroadphaseProxy on the objects concerned, or existing
// pairs stay as they were decided.
bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Both sides must accept the other. A body added with group 0 and mask 0 in rebuildBody fails
    // here against everything.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    if (!world->layersCollide(oa->getUserIndex2(), ob->getUserIndex2())) return false;
    // The user index tells which type the user pointer has, so it must be checked before the cast.
    // A trigger riding on a body yields that body, and so never pairs with the body's own shape.
    auto bodyOf = [](const btCollisionObject* o) -> const void* {
        if (o->getUserIndex() == kBodyObject) return o->getUserPointer();
        return static_cast<const PhysicsCollider*>(o->getUserPointer())->body;
    };
    const auto* ba = static_cast<const PhysicsBody*>(bodyOf(oa));
    const auto* bb = static_cast<const PhysicsBody*>(bodyOf(ob));
    // Parts of one body never meet, and colliders without a body never move.
    if (ba == bb || (!ba && !bb)) return false;
    // Either side may be null, so the joints are searched from whichever body exists. A null
    // second body matches a joint to the world: with `collide` off, such a body makes no pairs
    // with colliders that have no body.
    if ((ba && !ba->joints.empty() && jointedApart(*ba, bb)) ||
        (bb && !bb->joints.empty() && jointedApart(*bb, ba)))
        return false;
    return !world->ignoreLinks_ || !world->allIgnored(*oa, *ob);
}

PhysicsWorld::PhysicsWorld() {
    filter_.world = this;
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    dynamics_.setGravity(toBt(gravity_));
    // Sleeping and unmoved objects keep their bounds; what code moves is
    // updated where it is moved.
    dynamics_.setForceUpdateAllAabbs(false);
}

// Constraints go first because they refer to the bodies. The components may outlive this world, so
// their `record_` is cleared before the records are destroyed.
PhysicsWorld::~PhysicsWorld() {
    joints_.forEach([&](PhysicsJoint& j) {
        if (j.constraint) dynamics_.removeConstraint(j.constraint.get());
        j.component->record_ = nullptr;
    });
    bodies_.forEach([&](PhysicsBody& b) {
        if (b.body->isInWorld()) dynamics_.removeRigidBody(b.body.get());
        b.component->record_ = nullptr;
    });
    colliders_.forEach([&](PhysicsCollider& c) {
        if (c.object && c.object->getBroadphaseHandle()) dynamics_.removeCollisionObject(c.object.get());
        c.component->record_ = nullptr;
    });
}

void PhysicsWorld::setGravity(host::Vec3 g) {
    gravity_ = g;
    // This alone does not reach the bodies, which carry BT_DISABLE_WORLD_GRAVITY. applyBodyParams
    // below gives each its own gravity and wakes it, so sleeping bodies respond as well.
    dynamics_.setGravity(toBt(g));
    bodies_.forEach([&](PhysicsBody& b) { applyBodyParams(b); });
}

// Keeps the table symmetric: ignoring layers 2 and 5 sets bit 5 (32) in ignored_[2] and bit 2 (4)
// in ignored_[5]. Layers out of range are left alone. Pairs that already exist change at the next
// syncTransforms, which sees filterChanged_.
void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= host::kLayerCount || b >= host::kLayerCount) return;
    const std::uint32_t ab = 1u << b, ba = 1u << a;
    ignored_[a] = ignore ? ignored_[a] | ab : ignored_[a] & ~ab;
    ignored_[b] = ignore ? ignored_[b] | ba : ignored_[b] & ~ba;
    filterChanged_ = true;
}

// Layers out of range are reported as not ignored.
bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= host::kLayerCount || b >= host::kLayerCount) return false;
    return !layersCollide(a, b);
}

// Does nothing for a collider that already has a record. The ignore links are made before attach,
// as attach puts the object into the broadphase, where the pair filter consults them.
void PhysicsWorld::addCollider(host::Collider& c) {
    if (c.record_) return;
    auto r = std::make_unique<PhysicsCollider>();
    r->component = &c;
    r->id = nextId_++;
    c.record_ = &colliders_.add(std::move(r));
    linkIgnores(*c.record_);
    attach(*c.record_);
}

void PhysicsWorld::removeCollider(host::Collider& c) {
    PhysicsCollider* r = c.record_;
    if (!r) return;
    detach(*r);
    unlinkIgnores(*r);
    c.record_ = nullptr;
    colliders_.remove(*r);
}

// Expects a record that is not attached; whoever re-attaches one calls detach first. Host values
// are copied at the same time as the shape is built, so the next syncCollider finds no difference.
void PhysicsWorld::attach(PhysicsCollider& r) {
    const host::Collider& c = *r.component;
    r.params = shapeParams(c);
    r.shape = buildShape(r.params);
    r.shape->setUserPointer(&r);
    r.trigger = c.isTrigger;
    r.layer = c.gameObject().layer();
    r.center = c.center;
    r.placedPosition = c.transform().position();
    r.placedRotation = c.transform().rotation();
    host::Rigidbody* rb = nearestBody(c);
    // An enabled Rigidbody may not have its record yet. The collider then stands alone until
    // addBody finds it and attaches it again.
    r.body = rb ? rb->record_ : nullptr;
    r.inCompound = r.body && !r.trigger;
    if (r.inCompound) {
        const host::Transform& bt = r.body->component->transform();
        // The pose relative to the body. With a body at (0,1,0), the collider's object at (0,3,0),
        // no rotation, unit scale and centre (0,0.5,0), it is (0,2.5,0). On the body's own object
        // the two poses would cancel, and skipping them avoids rounding: rebuildBody compares with
        // the identity exactly.
        r.local = &c.transform() == &bt
                      ? centerOffset(c)
                      : objectPose(bt).inverse() * objectPose(c.transform()) * centerOffset(c);
        r.body->parts.push_back(&r);
        rebuildBody(*r.body);
        return;
    }
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setUserPointer(&r);
    r.object->setUserIndex(kColliderObject);
    r.object->setUserIndex2(r.layer);
    // Marks triggers for wakeAround, which does not let them wake anything.
    r.object->setUserIndex3(r.trigger ? 1 : 0);
    // Of the colliders that get here only triggers can have a body, so the kinematic objects are
    // the riders that the body carries along.
    int flags = r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    // Triggers keep looking for what they meet, sleeping bodies included; a
    // solid collider without a body only matters to what moves, as Bullet's
    // static bodies.
    if (r.body)
        r.object->setActivationState(DISABLE_DEACTIVATION);
    else if (!r.trigger)
        r.object->setActivationState(ISLAND_SLEEPING);
    r.object->setWorldTransform(objectPose(c.transform()) * centerOffset(c));
    // With the body's detection off the object still exists and keeps a pose, but has no
    // broadphase handle. That is why later code tests the handle before updating bounds or pairs.
    if (!r.body || r.body->detects)
        dynamics_.addCollisionObject(r.object.get(), kColliderGroup, kColliderMask);
    if (r.body) r.body->riders.push_back(&r);
    // Comes after the object is added, since the search uses its broadphase bounds.
    wakeAround(*r.object);
}

// Takes the collider out of the simulation but keeps its record and ignore links for another
// attach. With neither `inCompound` nor `object` set, only the fields are reset; removeBody relies
// on that.
void PhysicsWorld::detach(PhysicsCollider& r) {
    events_.forget(r);
    if (r.inCompound) {
        std::erase(r.body->parts, &r);
        rebuildBody(*r.body);
    } else if (r.object) {
        // Bodies resting on this collider must wake while its bounds are still known, which ends
        // with the removal below.
        wakeAround(*r.object);
        if (r.body) std::erase(r.body->riders, &r);
        if (r.object->getBroadphaseHandle()) dynamics_.removeCollisionObject(r.object.get());
        r.object.reset();
    }
    r.inCompound = false;
    r.body = nullptr;
    // The shape goes last: until the steps above are done, a body's compound or the collision
    // object still points at it.
    r.shape.reset();
}

void PhysicsWorld::addBody(host::Rigidbody& rb) {
    if (rb.record_) return;
    auto b = std::make_unique<PhysicsBody>();
    b->component = &rb;
    b->id = nextId_++;
    // The mass of 1 is a placeholder that rebuildBody replaces through applyBodyParams. There is
    // no motion state, so poses are read from and written to the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &b->empty);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b.get());
    b->body->setUserIndex(kBodyObject);
    b->body->setUserIndex3(0); // never a trigger itself
    // Without this flag Bullet would overwrite the body's gravity with the world's on adding it,
    // and useGravity = false would be lost.
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Drag is applied by applyDrag instead.
    b->body->setDamping(0, 0);
    const host::Transform& t = rb.transform();
    b->body->setWorldTransform(objectPose(t));
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    b->writtenPosition = t.position();
    b->writtenRotation = t.rotation();
    b->stepFrom = b->stepTo = b->body->getWorldTransform();
    // Picks up the velocity removeBody left in the component, so disabling and enabling a body
    // keeps its motion. The component counts in degrees per second and Bullet in radians: 180
    // becomes about 3.14. A kinematic body has both zeroed in applyBodyParams.
    b->body->setLinearVelocity(toBt(rb.velocity_));
    b->body->setAngularVelocity(toBt(rb.angularVelocity_ * host::kDeg2Rad));
    // The record must be set before colliders are attached below, because attach finds the body
    // through it.
    rb.record_ = &bodies_.add(std::move(b));
    PhysicsBody& body = *rb.record_;
    rebuildBody(body);
    // Colliders below that now belong to this body move into it.
    for (host::Collider* c : rb.gameObject().getComponentsInChildren<host::Collider>(true))
        if (c->record_ && c->record_->body != &body && nearestBody(*c) == &rb) {
            detach(*c->record_);
            attach(*c->record_);
        }
}

void PhysicsWorld::removeBody(host::Rigidbody& rb) {
    PhysicsBody* b = rb.record_;
    if (!b) return;
    // Kept in the component for a later addBody, in the host's units.
    rb.velocity_ = toHost(b->body->getLinearVelocity());
    rb.angularVelocity_ = toHost(b->body->getAngularVelocity()) * host::kRad2Deg;
    // Loops over a copy, which leaves unbuildJoint free to change the body's own list.
    for (PhysicsJoint* j : std::vector<PhysicsJoint*>(b->joints)) {
        if (j->connected == b) {
            j->lost = true;
            j->lostHandle = j->component->connectedBody.handle();
        }
        unbuildJoint(*j);
    }
    wakeAround(*b->body);
    if (b->body->isInWorld()) dynamics_.removeRigidBody(b->body.get());
    // Cleared before the orphans are attached again. nearestBody may still return this component,
    // and the null record then leaves them without a body.
    rb.record_ = nullptr;
    std::vector<PhysicsCollider*> orphans = b->parts;
    orphans.insert(orphans.end(), b->riders.begin(), b->riders.end());
    // They go back into the simulation in the order they were made.
    std::sort(orphans.begin(), orphans.end(),
              [](const PhysicsCollider* x, const PhysicsCollider* y) { return x->id < y->id; });
    // With `parts` emptied and `inCompound` false, detach skips rebuilding a body that is about to
    // go. Riders still erase themselves from `riders`, so the record has to live until the loop
    // ends, and the new attachments wait until it is gone.
    b->parts.clear();
    for (PhysicsCollider* c : orphans) {
        c->inCompound = false;
        detach(*c);
    }
    bodies_.remove(*b);
    for (PhysicsCollider* c : orphans)
        attach(*c);
}

void PhysicsWorld::objectDestroyed(host::GameObject& object) {
    static const host::TypeInfo* const colliderKinds[] = {&host::typeInfo<host::BoxCollider>(),
                                                          &host::typeInfo<host::SphereCollider>(),
                                                          &host::typeInfo<host::CapsuleCollider>()};
    static const host::TypeInfo* const bodyKind = &host::typeInfo<host::Rigidbody>();
    static const host::TypeInfo* const jointKinds[] = {&host::typeInfo<host::CharacterJoint>(),
                                                       &host::typeInfo<host::HingeJoint>()};
    for (const auto& c : object.components()) {
        // Physics components leave the simulation in their disable hook; the
        // kind is checked by its type record first, as casts are slow in bulk.
        const host::TypeInfo* kind = &c->type();
        // A kind without a disable hook cannot be a physics component. The pointer comparisons
        // below match exact kinds; a class derived from one falls through to the casts at the end.
        if (!(kind->hooks & host::HookOnDisable)) continue;
        if (kind == bodyKind) {
            removeBody(static_cast<host::Rigidbody&>(*c));
        } else if (kind == jointKinds[0] || kind == jointKinds[1]) {
            removeJoint(static_cast<host::Joint&>(*c));
        } else if (std::find(std::begin(colliderKinds), std::end(colliderKinds), kind) !=
                   std::end(colliderKinds)) {
            removeCollider(static_cast<host::Collider&>(*c));
            // removeCollider unlinks the ignores from the simulation without forgetting them. They
            // are dropped here because the component itself is going.
            forgetIgnores(static_cast<host::Collider&>(*c));
        } else {
            if (auto* col = dynamic_cast<host::Collider*>(c.get())) {
                removeCollider(*col);
                forgetIgnores(*col);
            }
            if (auto* rb = dynamic_cast<host::Rigidbody*>(c.get())) removeBody(*rb);
            if (auto* joint = dynamic_cast<host::Joint*>(c.get())) removeJoint(*joint);
        }
    }
}

// Takes the body out of the world, gives it a shape made from `parts`, and puts it back with fresh
// parameters. Call it after changing the list or a part's shape or local pose. It wakes the body,
// and its neighbours if it was in the world.
void PhysicsWorld::rebuildBody(PhysicsBody& b) {
    if (b.body->isInWorld()) {
        wakeAround(*b.body);
        dynamics_.removeRigidBody(b.body.get());
    }
    // Until a new shape is set below, the body may still point at the compound freed here, so
    // nothing may use its shape in between.
    b.compound.reset();
    if (b.parts.empty()) {
        b.body->setCollisionShape(&b.empty);
    } else if (b.parts.size() == 1 && b.parts[0]->local == btTransform::getIdentity()) {
        // The common single centred collider needs no compound around it.
        b.body->setCollisionShape(b.parts[0]->shape.get());
    } else {
        // Children are added in the order of `parts`. A contact names a child by index, and
        // colliderOf turns that into a collider through the child's user pointer.
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
        for (PhysicsCollider* p : b.parts)
            b.compound->addChildShape(p->local, p->shape.get());
        b.body->setCollisionShape(b.compound.get());
    }
    b.layer = b.component->gameObject().layer();
    b.body->setUserIndex2(b.layer);
    // Needs the new shape in place for the inertia, and must come before the body is added: it
    // sets `b.kinematic`, which the choice below reads. A dynamic body that detects nothing is
    // still added, with no group or mask, so that it moves; a kinematic one stays out of the
    // world.
    applyBodyParams(b);
    b.detects = b.component->detectCollisions;
    // A body made only of triggers still moves but touches nothing itself.
    if (b.detects && !b.parts.empty())
        dynamics_.addRigidBody(b.body.get(), kColliderGroup, kColliderMask);
    else if (b.detects || !b.kinematic)
        dynamics_.addRigidBody(b.body.get(), 0, 0);
    placeRiders(b);
}

// Pushes the component's values to Bullet and remembers them for the comparison in syncBody. The
// steps depend on their order: shape before inertia, mass before flags and gravity.
void PhysicsWorld::applyBodyParams(PhysicsBody& b) {
    const host::Rigidbody& rb = *b.component;
    btRigidBody& body = *b.body;
    // A body code takes over stops; one let go keeps the motion it was
    // driven with (Bullet derives a kinematic body's velocity from its moves)
    // or the velocity code gave it since.
    if (rb.isKinematic && !b.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    b.gravity = rb.useGravity;
    b.constraints = rb.constraints;
    // Bullet treats mass 0 as immovable, so a dynamic body gets at least 1e-6. `b.mass` holds the
    // component's raw value, or a mass of 0 would look changed at each sync.
    const float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    // Without parts the shape is the empty one, which has no inertia to compute. Bullet reads zero
    // inertia as infinite, so torques do not turn such a body.
    if (!b.kinematic && !b.parts.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    // Read after setMassProps, which itself sets or clears the static flag according to the mass.
    const int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(b.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    // Bullet turns this acceleration into a force using the current mass, so the mass has to be
    // set already.
    body.setGravity(rb.useGravity && !b.kinematic ? toBt(gravity_) : btVector3(0, 0, 0));
    using host::RigidbodyConstraints;
    // A factor of 0 blocks an axis and 1 leaves it free: FreezePositionY alone gives a linear
    // factor of (1, 0, 1).
    auto free = [&](RigidbodyConstraints f) { return any(rb.constraints, f) ? 0.0f : 1.0f; };
    body.setLinearFactor({free(RigidbodyConstraints::FreezePositionX),
                          free(RigidbodyConstraints::FreezePositionY),
                          free(RigidbodyConstraints::FreezePositionZ)});
    body.setAngularFactor({free(RigidbodyConstraints::FreezeRotationX),
                           free(RigidbodyConstraints::FreezeRotationY),
                           free(RigidbodyConstraints::FreezeRotationZ)});
    wake(b);
}

void PhysicsWorld::teleport(PhysicsBody& b, const btTransform& t) {
    if (!finite(t)) {
        if (b.kinematic)
            reportNonFinite(b.reportedNonFinite, b.component->gameObject());
        else
            holdTransform(b);
        return;
    }
    // Neighbours are woken at both ends: those that leaned on the body where it was, and those it
    // lands among.
    wakeAround(*b.body);
    wake(b);
    b.movedInStep = 0; // a jump, not a move: no velocity comes of it
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    // A jump is drawn where it lands, not swept to.
    b.stepFrom = b.stepTo = t;
    // Must come before the second wakeAround, which searches the stored bounds and would otherwise
    // look around the old place again.
    if (b.body->isInWorld()) dynamics_.updateSingleAabb(b.body.get());
    wakeAround(*b.body);
    if (b.kinematic) return;
    host::Transform& tr = b.component->transform();
    tr.setPositionAndRotation(toHost(t.getOrigin()), toHost(t.getRotation()));
    // Stores what the transform returns, for the reason given in writePose.
    b.writtenPosition = tr.position();
    b.writtenRotation = tr.rotation();
}

// Brings one collider up to date with its component, testing for a changed trigger flag, shape,
// pose and layer. A changed trigger flag can move it between a body's shape and an object of its
// own, so it is attached anew.
void PhysicsWorld::syncCollider(PhysicsCollider& r) {
    const host::Collider& c = *r.component;
    if (c.isTrigger != r.trigger) {
        detach(r);
        attach(r);
        return;
    }
    const ShapeParams p = shapeParams(c);
    const bool reshaped = !(p == r.params);
    if (reshaped) {
        r.params = p;
        auto shape = buildShape(p);
        shape->setUserPointer(&r);
        // The old shape lives until Bullet has dropped the pairs built on it.
        const auto old = std::move(r.shape);
        r.shape = std::move(shape);
        if (r.object) {
            wakeAround(*r.object);
            r.object->setCollisionShape(r.shape.get());
            // Drops the pairs made with the old shape and enters the object again with the new
            // bounds.
            if (r.object->getBroadphaseHandle()) dynamics_.refreshBroadphaseProxy(r.object.get());
            wakeAround(*r.object);
        }
        if (r.inCompound) rebuildBody(*r.body);
    }
    // Most colliders neither move nor change from one step to the next; the
    // host values they were placed from are compared before any pose is built.
    const host::Transform& ct = c.transform();
    const host::Vec3 at = ct.position();
    const host::Quat turn = ct.rotation();
    const bool placed =
        !reshaped && c.center == r.center && at == r.placedPosition && turn == r.placedRotation;
    r.center = c.center;
    r.placedPosition = at;
    r.placedRotation = turn;
    if (r.inCompound) {
        const host::Transform& bt = r.body->component->transform();
        // The shortcut holds only on the body's own object. A collider on a child object can shift
        // against the body when a transform between them changes.
        if (placed && &ct == &bt) return;
        const btTransform local =
            &c.transform() == &bt ? centerOffset(c)
                                  : objectPose(bt).inverse() * objectPose(c.transform()) * centerOffset(c);
        if (!finite(local)) {
            reportNonFinite(r.reportedNonFinite, c.gameObject());
            return;
        }
        // A child of a falling body has new world values at each step, yet the same local pose up
        // to rounding. The tolerance keeps that rounding from rebuilding the body.
        if (!samePose(local, r.local)) {
            r.local = local;
            rebuildBody(*r.body);
        }
        return;
    }
    // Only colliders with their own object get here. Parts of a body are filtered by the body's
    // layer, which syncBody follows.
    const int layer = c.gameObject().layer();
    if (layer != r.layer) {
        r.layer = layer;
        r.object->setUserIndex2(layer);
        wakeAround(*r.object);
        if (r.object->getBroadphaseHandle()) dynamics_.refreshBroadphaseProxy(r.object.get());
    }
    if (placed) return;
    const btTransform world = pose(at, turn) * centerOffset(c);
    if (!finite(world)) {
        reportNonFinite(r.reportedNonFinite, c.gameObject());
        return;
    }
    // An exact comparison will do here, as moving a lone object costs a bounds update and not a
    // rebuild.
    if (!(world == r.object->getWorldTransform())) {
        // Out of the simulation the pose is only kept for the collider's bounds.
        if (!r.object->getBroadphaseHandle()) return r.object->setWorldTransform(world);
        wakeAround(*r.object);
        r.object->setWorldTransform(world);
        dynamics_.updateSingleAabb(r.object.get());
        wakeAround(*r.object);
    }
}

void PhysicsWorld::syncBody(PhysicsBody& b) {
    const host::Rigidbody& rb = *b.component;
    // These two decide whether and how the body sits in the world, so it must be removed and added
    // again. The values in the other branch can change in place.
    if (rb.isKinematic != b.kinematic || rb.detectCollisions != b.detects) {
        rebuildBody(b);
    } else if (rb.mass != b.mass || rb.useGravity != b.gravity || rb.constraints != b.constraints) {
        applyBodyParams(b);
    }
    const int layer = rb.gameObject().layer();
    if (layer != b.layer) {
        b.layer = layer;
        b.body->setUserIndex2(layer);
        wakeAround(*b.body);
        wake(b);
        if (b.body->isInWorld()) dynamics_.refreshBroadphaseProxy(b.body.get());
    }
    host::Transform& t = b.component->transform();
    // Starts from the simulated pose, so a request for a position alone keeps the rotation, and
    // the other way round. Requests are used once and cleared.
    btTransform target = b.body->getWorldTransform();
    const bool moved = b.hasMovePosition || b.hasMoveRotation;
    if (b.hasMovePosition) target.setOrigin(toBt(b.movePosition));
    if (b.hasMoveRotation) target.setRotation(toBt(b.moveRotation));
    b.hasMovePosition = b.hasMoveRotation = false;
    if (b.kinematic) {
        if (moved) t.setPositionAndRotation(toHost(target.getOrigin()), toHost(target.getRotation()));
        // Only the world pose changes, so Bullet derives the kinematic velocity;
        // a kinematic body left where it is may fall asleep.
        const host::Vec3 at = t.position();
        const host::Quat turn = t.rotation();
        // Equal to the last recorded pose means code has not moved the body, so it is not woken
        // and may be parked by writeBack.
        if (at == b.writtenPosition && turn == b.writtenRotation) return;
        if (!finite(at) || !finite(turn)) return holdTransform(b);
        b.writtenPosition = at;
        b.writtenRotation = turn;
        const btTransform placed = pose(at, turn);
        if (placed == b.body->getWorldTransform()) return;
        // Several moves before the same step count as one: going from A to B and then to C leaves
        // `movedFrom` at A and `movedTo` at C.
        if (b.movedInStep != steps_) {
            b.movedInStep = steps_;
            b.movedFrom = b.body->getWorldTransform();
        }
        b.movedTo = placed;
        b.body->setWorldTransform(placed);
        wake(b);
    } else if (moved) {
        // A dynamic body jumps to the requested pose; no velocity is derived from the move.
        teleport(b, target);
    } else if (t.position() != b.writtenPosition || !(t.rotation() == b.writtenRotation)) {
        teleport(b, objectPose(t));
    }
}

void PhysicsWorld::syncTransforms() {
    if (filterChanged_) {
        filterChanged_ = false;
        // Pairs are rebuilt from scratch: everything takes part again.
        bodies_.forEach([&](PhysicsBody& b) {
            wake(b);
            if (b.body->isInWorld()) dynamics_.refreshBroadphaseProxy(b.body.get());
        });
        colliders_.forEach([&](PhysicsCollider& c) {
            if (c.object && c.object->getBroadphaseHandle()) dynamics_.refreshBroadphaseProxy(c.object.get());
        });
    }
    // Bodies go first. Moving one rewrites its transform, which carries child objects along, and
    // the colliders on those must then be read at their new places.
    bodies_.forEach([&](PhysicsBody& b) { syncBody(b); });
    colliders_.forEach([&](PhysicsCollider& c) { syncCollider(c); });
}

// Wakes sleeping bodies whose bounds overlap those stored for `o`, whether or not they touch it.
// The object must therefore be in the broadphase, with bounds already updated if it has moved.
void PhysicsWorld::wakeAround(const btCollisionObject& o) {
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    // Triggers push nothing, and stay awake to see sleeping bodies.
    if (!anyAsleep_ || !proxy || o.getUserIndex3() == 1) return;
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
            // The forced activation is needed for kinematic bodies, which Bullet's plain activate
            // leaves asleep.
            if (o->getUserIndex() == kBodyObject && !o->isActive()) o->activate(true);
            return true;
        }
    } waker;
    broadphase_.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, waker);
}

// Dividing by 1 + drag * dt slows a body without reversing it, however large the drag: at drag 2
// and dt 0.02 a speed of 10 becomes 10 / 1.04, about 9.62.
void PhysicsWorld::applyDrag(float dt) {
    bodies_.forEach([&](PhysicsBody& b) {
        if (b.kinematic || !b.body->isActive()) return;
        btRigidBody& body = *b.body;
        // Bullet applies the axis factors to forces only; velocities set by code need them too.
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor() /
                               (1 + b.component->drag * dt));
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor() /
                                (1 + b.component->angularDrag * dt));
    });
}

void PhysicsWorld::writeBack() {
    anyAsleep_ = false;
    bodies_.forEach([&](PhysicsBody& b) {
        const bool awake = b.body->isActive();
        anyAsleep_ |= !awake;
        if (b.kinematic) {
            // Awake in the steps code moves it and the one after, in which
            // Bullet brings its velocity back to zero; then at rest.
            if (awake && !b.stirred) b.body->setActivationState(ISLAND_SLEEPING);
            b.stirred = false;
            return;
        }
        // A sleeping body stays where its last awake step left it.
        if (!awake && !b.awake) return;
        b.awake = awake;
        const btRigidBody& body = *b.body;
        if (!finite(body.getWorldTransform()) || !finite(body.getLinearVelocity()) ||
            !finite(body.getAngularVelocity()))
            return holdSimulated(b);
        writePose(b);
        // Only a body under a parent can be dragged along by another body's write, so only these
        // need checking again.
        if (b.component->transform().parent()) written_.push_back(&b);
    });
    // A body written before a body above it was moved along with it: such
    // chains (a ragdoll's bones) are written again until every one holds,
    // once per level of nesting at most. A pose that cannot hold (under a
    // parent that is not a number, or of scale 0) stops the passes at the
    // bound; a chain deeper than that keeps its last pass, and the next step
    // takes the bodies left out as moved by code.
    int passes = 0;
    // If a child is written before its parent, writing the parent shifts the child. The first pass
    // puts the child back, and the next finds nothing to change and ends the loop.
    for (bool again = !written_.empty(); again && passes < kWritePasses; ++passes) {
        again = false;
        for (PhysicsBody* b : written_) {
            const host::Transform& tr = b->component->transform();
            if (tr.position() == b->writtenPosition && tr.rotation() == b->writtenRotation) continue;
            writePose(*b);
            again = true;
        }
    }
    written_.clear();
}

// Runs once per step, after the final poses are known. A body that stays still for a step ends up
// with both poses equal.
void PhysicsWorld::keepStepPoses() {
    bodies_.forEach([](PhysicsBody& b) {
        b.stepFrom = b.stepTo;
        b.stepTo = b.body->getWorldTransform();
    });
}

// Returns the world-space move that takes the body's current pose to the one to draw. From x = 1
// to x = 2 at fraction 0.25 the drawn x is 1.25, so the move is -0.75. There is none without a
// record, or when the transform is more than about 1e-5 units from the last step's pose or turned
// away from it, as after a move by code.
std::optional<btTransform> PhysicsWorld::drawnMove(const host::Rigidbody& rb, float fraction) const {
    const PhysicsBody* b = rb.record_;
    if (!b) return std::nullopt;
    const host::Transform& t = rb.transform();
    const btTransform& to = b->stepTo;
    const bool unmoved = (toBt(t.position()) - to.getOrigin()).length2() < 1e-10f &&
                         std::abs(std::abs(toBt(t.rotation()).dot(to.getRotation())) - 1) < 1e-6f;
    if (!unmoved) return std::nullopt;
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    const btTransform drawn(b->stepFrom.getRotation().slerp(to.getRotation(), f),
                            b->stepFrom.getOrigin().lerp(to.getOrigin(), f));
    return drawn * to.inverse();
}

void PhysicsWorld::writePose(PhysicsBody& b) {
    const btTransform& t = b.body->getWorldTransform();
    host::Transform& tr = b.component->transform();
    tr.setPositionAndRotation(toHost(t.getOrigin()), toHost(t.getRotation()));
    // Reads the pose back instead of storing Bullet's. Under a parent the transform may return
    // slightly different numbers, and syncBody compares exactly, so the difference would pass for
    // a move by code.
    b.writtenPosition = tr.position();
    b.writtenRotation = tr.rotation();
}

void PhysicsWorld::physicsStep(host::World&, float dt) {
    syncTransforms();
    syncJoints();
    applyDrag(dt);
    dampJoints(dt);
    // With no substeps allowed Bullet advances once by exactly dt and keeps no leftover time.
    // Smoothing between steps is left to drawnMove.
    dynamics_.stepSimulation(dt, 0, dt);
    ++steps_;
    dynamics_.releasePredicted();
    projectJoints();
    settleJoints(dt);
    moveParked(dt);
    // Follows the joint passes, so the transforms get the poses as those leave them. Events are
    // dispatched last, when the transforms already show this step.
    writeBack();
    keepStepPoses();
    events_.collect(dispatcher_, ignored_);
    events_.dispatch();
}

} // namespace engine
