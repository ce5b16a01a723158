#include "engine/physics/physics_world.h"

#include "engine/world_impl.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;

btTransform objectPose(const host::Transform& t) { return pose(t.position(), t.rotation()); }

// Near enough that a part's pose need not be pushed again.
bool samePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7f;
}

host::Rigidbody* nearestBody(const host::Collider& c) {
    for (const host::Transform* t = &c.transform(); t; t = t->parent())
        for (host::Rigidbody* rb : t->gameObject().getComponents<host::Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

std::unique_ptr<Subsystem> makePhysics(host::World& world) {
    auto physics = std::make_unique<PhysicsWorld>();
    HostAccess::impl(world).physics = physics.get();
    return physics;
}

[[maybe_unused]] const bool registered = registerSubsystem(0, &makePhysics);

} // namespace

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    if (!world->layersCollide(oa->getUserIndex2(), ob->getUserIndex2())) return false;
    auto bodyOf = [](const btCollisionObject* o) -> const void* {
        if (o->getUserIndex() == kBodyObject) return o->getUserPointer();
        return static_cast<const PhysicsCollider*>(o->getUserPointer())->body;
    };
    const void* ba = bodyOf(oa);
    const void* bb = bodyOf(ob);
    // Parts of one body never meet, and colliders without a body never move.
    return ba != bb && (ba || bb);
}

PhysicsWorld::PhysicsWorld() {
    filter_.world = this;
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    dynamics_.setGravity(toBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_) {
        dynamics_.removeRigidBody(b->body.get());
        b->component->record_ = nullptr;
    }
    for (auto& c : colliders_) {
        if (c->object) dynamics_.removeCollisionObject(c->object.get());
        c->component->record_ = nullptr;
    }
}

void PhysicsWorld::setGravity(host::Vec3 g) {
    gravity_ = g;
    dynamics_.setGravity(toBt(g));
    for (auto& b : bodies_)
        applyBodyParams(*b);
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= host::kLayerCount || b >= host::kLayerCount) return;
    const std::uint32_t ab = 1u << b, ba = 1u << a;
    ignored_[a] = ignore ? ignored_[a] | ab : ignored_[a] & ~ab;
    ignored_[b] = ignore ? ignored_[b] | ba : ignored_[b] & ~ba;
    filterChanged_ = true;
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || b < 0 || a >= host::kLayerCount || b >= host::kLayerCount) return false;
    return !layersCollide(a, b);
}

void PhysicsWorld::addCollider(host::Collider& c) {
    if (c.record_) return;
    auto r = std::make_unique<PhysicsCollider>();
    r->component = &c;
    r->id = nextId_++;
    c.record_ = r.get();
    colliders_.push_back(std::move(r));
    attach(*c.record_);
}

void PhysicsWorld::removeCollider(host::Collider& c) {
    PhysicsCollider* r = c.record_;
    if (!r) return;
    detach(*r);
    c.record_ = nullptr;
    std::erase_if(colliders_, [r](const auto& p) { return p.get() == r; });
}

void PhysicsWorld::attach(PhysicsCollider& r) {
    const host::Collider& c = *r.component;
    r.params = shapeParams(c);
    r.shape = buildShape(r.params);
    r.shape->setUserPointer(&r);
    r.trigger = c.isTrigger;
    r.layer = c.gameObject().layer();
    host::Rigidbody* rb = nearestBody(c);
    r.body = rb ? rb->record_ : nullptr;
    r.inCompound = r.body && !r.trigger;
    if (r.inCompound) {
        const host::Transform& bt = r.body->component->transform();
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
    r.object->setUserIndex3(r.trigger ? 1 : 0);
    int flags = r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    if (r.body) r.object->setActivationState(DISABLE_DEACTIVATION);
    r.object->setWorldTransform(objectPose(c.transform()) * centerOffset(c));
    dynamics_.addCollisionObject(r.object.get(), kGroup, kMask);
}

void PhysicsWorld::detach(PhysicsCollider& r) {
    events_.forget(r);
    if (r.inCompound) {
        std::erase(r.body->parts, &r);
        rebuildBody(*r.body);
    } else if (r.object) {
        dynamics_.removeCollisionObject(r.object.get());
        r.object.reset();
    }
    r.inCompound = false;
    r.body = nullptr;
    r.shape.reset();
}

void PhysicsWorld::addBody(host::Rigidbody& rb) {
    if (rb.record_) return;
    auto b = std::make_unique<PhysicsBody>();
    b->component = &rb;
    b->id = nextId_++;
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &b->empty);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b.get());
    b->body->setUserIndex(kBodyObject);
    b->body->setUserIndex3(0); // never a trigger itself
    b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->body->setActivationState(DISABLE_DEACTIVATION);
    b->body->setDamping(0, 0);
    const host::Transform& t = rb.transform();
    b->body->setWorldTransform(objectPose(t));
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    b->writtenPosition = t.position();
    b->writtenRotation = t.rotation();
    b->body->setLinearVelocity(toBt(rb.velocity_));
    b->body->setAngularVelocity(toBt(rb.angularVelocity_ * host::kDeg2Rad));
    rb.record_ = b.get();
    bodies_.push_back(std::move(b));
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
    rb.velocity_ = toHost(b->body->getLinearVelocity());
    rb.angularVelocity_ = toHost(b->body->getAngularVelocity()) * host::kRad2Deg;
    dynamics_.removeRigidBody(b->body.get());
    rb.record_ = nullptr;
    std::vector<PhysicsCollider*> orphans;
    for (auto& c : colliders_)
        if (c->body == b) orphans.push_back(c.get());
    b->parts.clear();
    for (PhysicsCollider* c : orphans) {
        c->inCompound = false;
        detach(*c);
    }
    std::erase_if(bodies_, [b](const auto& p) { return p.get() == b; });
    for (PhysicsCollider* c : orphans)
        attach(*c);
}

void PhysicsWorld::objectDestroyed(host::GameObject& object) {
    for (const auto& c : object.components()) {
        if (auto* col = dynamic_cast<host::Collider*>(c.get())) removeCollider(*col);
        if (auto* rb = dynamic_cast<host::Rigidbody*>(c.get())) removeBody(*rb);
    }
}

void PhysicsWorld::rebuildBody(PhysicsBody& b) {
    if (b.body->isInWorld()) dynamics_.removeRigidBody(b.body.get());
    b.compound.reset();
    if (b.parts.empty()) {
        b.body->setCollisionShape(&b.empty);
    } else if (b.parts.size() == 1 && b.parts[0]->local == btTransform::getIdentity()) {
        // The common single centred collider needs no compound around it.
        b.body->setCollisionShape(b.parts[0]->shape.get());
    } else {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
        for (PhysicsCollider* p : b.parts)
            b.compound->addChildShape(p->local, p->shape.get());
        b.body->setCollisionShape(b.compound.get());
    }
    b.layer = b.component->gameObject().layer();
    b.body->setUserIndex2(b.layer);
    applyBodyParams(b);
    // A body made only of triggers still moves but touches nothing itself.
    if (b.parts.empty())
        dynamics_.addRigidBody(b.body.get(), 0, 0);
    else
        dynamics_.addRigidBody(b.body.get(), kGroup, kMask);
}

void PhysicsWorld::applyBodyParams(PhysicsBody& b) {
    const host::Rigidbody& rb = *b.component;
    btRigidBody& body = *b.body;
    if (rb.isKinematic != b.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    b.gravity = rb.useGravity;
    b.constraints = rb.constraints;
    const float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic && !b.parts.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    const int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(b.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    body.setGravity(rb.useGravity && !b.kinematic ? toBt(gravity_) : btVector3(0, 0, 0));
    using host::RigidbodyConstraints;
    auto free = [&](RigidbodyConstraints f) { return any(rb.constraints, f) ? 0.0f : 1.0f; };
    body.setLinearFactor({free(RigidbodyConstraints::FreezePositionX),
                          free(RigidbodyConstraints::FreezePositionY),
                          free(RigidbodyConstraints::FreezePositionZ)});
    body.setAngularFactor({free(RigidbodyConstraints::FreezeRotationX),
                           free(RigidbodyConstraints::FreezeRotationY),
                           free(RigidbodyConstraints::FreezeRotationZ)});
}

void PhysicsWorld::teleport(PhysicsBody& b, const btTransform& t) {
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    dynamics_.updateSingleAabb(b.body.get());
    if (b.kinematic) return;
    host::Transform& tr = b.component->transform();
    tr.setPositionAndRotation(toHost(t.getOrigin()), toHost(t.getRotation()));
    b.writtenPosition = tr.position();
    b.writtenRotation = tr.rotation();
}

void PhysicsWorld::syncCollider(PhysicsCollider& r) {
    const host::Collider& c = *r.component;
    if (c.isTrigger != r.trigger) {
        detach(r);
        attach(r);
        return;
    }
    const ShapeParams p = shapeParams(c);
    if (!(p == r.params)) {
        r.params = p;
        auto shape = buildShape(p);
        shape->setUserPointer(&r);
        // The old shape lives until Bullet has dropped the pairs built on it.
        const auto old = std::move(r.shape);
        r.shape = std::move(shape);
        if (r.object) {
            r.object->setCollisionShape(r.shape.get());
            dynamics_.refreshBroadphaseProxy(r.object.get());
        }
        if (r.inCompound) rebuildBody(*r.body);
    }
    if (r.inCompound) {
        const host::Transform& bt = r.body->component->transform();
        const btTransform local =
            &c.transform() == &bt ? centerOffset(c)
                                  : objectPose(bt).inverse() * objectPose(c.transform()) * centerOffset(c);
        if (!samePose(local, r.local)) {
            r.local = local;
            rebuildBody(*r.body);
        }
        return;
    }
    const int layer = c.gameObject().layer();
    if (layer != r.layer) {
        r.layer = layer;
        r.object->setUserIndex2(layer);
        dynamics_.refreshBroadphaseProxy(r.object.get());
    }
    const btTransform world = objectPose(c.transform()) * centerOffset(c);
    if (!(world == r.object->getWorldTransform())) {
        r.object->setWorldTransform(world);
        dynamics_.updateSingleAabb(r.object.get());
    }
}

void PhysicsWorld::syncBody(PhysicsBody& b) {
    const host::Rigidbody& rb = *b.component;
    if (rb.isKinematic != b.kinematic) {
        rebuildBody(b);
    } else if (rb.mass != b.mass || rb.useGravity != b.gravity || rb.constraints != b.constraints) {
        applyBodyParams(b);
    }
    const int layer = rb.gameObject().layer();
    if (layer != b.layer) {
        b.layer = layer;
        b.body->setUserIndex2(layer);
        dynamics_.refreshBroadphaseProxy(b.body.get());
    }
    host::Transform& t = b.component->transform();
    btTransform target = b.body->getWorldTransform();
    const bool moved = b.hasMovePosition || b.hasMoveRotation;
    if (b.hasMovePosition) target.setOrigin(toBt(b.movePosition));
    if (b.hasMoveRotation) target.setRotation(toBt(b.moveRotation));
    b.hasMovePosition = b.hasMoveRotation = false;
    if (b.kinematic) {
        if (moved) t.setPositionAndRotation(toHost(target.getOrigin()), toHost(target.getRotation()));
        // Only the world pose changes, so Bullet derives the kinematic velocity.
        b.body->setWorldTransform(objectPose(t));
    } else if (moved) {
        teleport(b, target);
    } else if (t.position() != b.writtenPosition || !(t.rotation() == b.writtenRotation)) {
        teleport(b, objectPose(t));
    }
}

void PhysicsWorld::syncTransforms() {
    if (filterChanged_) {
        filterChanged_ = false;
        for (auto& b : bodies_)
            dynamics_.refreshBroadphaseProxy(b->body.get());
        for (auto& c : colliders_)
            if (c->object) dynamics_.refreshBroadphaseProxy(c->object.get());
    }
    for (size_t i = 0; i < bodies_.size(); ++i)
        syncBody(*bodies_[i]);
    for (size_t i = 0; i < colliders_.size(); ++i)
        syncCollider(*colliders_[i]);
}

void PhysicsWorld::applyDrag(float dt) {
    for (auto& b : bodies_) {
        if (b->kinematic) continue;
        btRigidBody& body = *b->body;
        // Bullet applies the axis factors to forces only; velocities set by code need them too.
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor() /
                               (1 + b->component->drag * dt));
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor() /
                                (1 + b->component->angularDrag * dt));
    }
}

void PhysicsWorld::writeBack() {
    for (auto& b : bodies_) {
        if (b->kinematic) continue;
        const btTransform& t = b->body->getWorldTransform();
        host::Transform& tr = b->component->transform();
        tr.setPositionAndRotation(toHost(t.getOrigin()), toHost(t.getRotation()));
        b->writtenPosition = tr.position();
        b->writtenRotation = tr.rotation();
    }
}

void PhysicsWorld::physicsStep(host::World&, float dt) {
    syncTransforms();
    applyDrag(dt);
    dynamics_.stepSimulation(dt, 0, dt);
    writeBack();
    events_.collect(dispatcher_, ignored_);
    events_.dispatch();
}

} // namespace engine
