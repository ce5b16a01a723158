#include "hero/hero_ctrl.h"
#include "host/world.h"

using host::Quat;
using host::Rigidbody;
using host::Transform;
using host::Vec3;

namespace {

constexpr int kRagdollLayer = 8;
// Extra downward speed the limp body starts with.
constexpr float kDropSpeed = 3;
// Share of the distance to the root bone the hero covers per second of step.
constexpr float kFollowRate = 100;

Rigidbody* bodyOf(const Transform& t) { return t.gameObject().getComponent<Rigidbody>(); }

void setTrigger(const Transform& t, bool trigger) {
    if (auto* c = t.gameObject().getComponent<host::Collider>()) c->isTrigger = trigger;
}

} // namespace

Transform* HeroCtrl::ragdollLead() const {
    // The root bone leads the ragdoll; a skeleton whose root has no body of
    // its own is led by the first bone body below it (its hips).
    Transform* root = rootB.get();
    if (!root) return nullptr;
    if (bodyOf(*root)) return root;
    for (const auto& bone : bones)
        if (bone && bone.get() != root && bone->isChildOf(*root) && bodyOf(*bone)) return bone.get();
    return nullptr;
}

void HeroCtrl::RagdollStartCheck() {
    if (!canRagdoll) return;
    // Until the stand-up is under way the snapshot still shows the fall the
    // body went limp in; that fall is over.
    if (a->getBool("StandUp")) return;
    if (st.isTag("Fall") && a->enabled()) {
        if (st.normalizedTime > startRagTime && !a->inTransition(0)) StartRagdoll();
    } else if (startRagdoll) {
        StartRagdoll();
    }
}

void HeroCtrl::StartRagdoll() {
    // A skeleton without bodies cannot take over: the hero stays animated.
    if (!rb || !ragdollLead()) {
        startRagdoll = false;
        return;
    }
    a->cullingMode = host::AnimatorCullingMode::AlwaysAnimate;
    a->setEnabled(false);
    const Vec3 throwV = rb->velocity() + hero->forward() * v * 2 + hero->right() * h * 2;
    rb->isKinematic = true;
    // The capsule rides on the hips from now on; left solid it would shove
    // the limp parts apart every step.
    if (col) col->setEnabled(false);
    world().physics().ignoreLayerCollision(kRagdollLayer, kRagdollLayer, true);
    for (const auto& bone : bones) {
        if (!bone || bone.get() == hero.get()) continue;
        Rigidbody* body = bodyOf(*bone);
        if (!body) continue;
        body->isKinematic = false;
        body->detectCollisions = true;
        setTrigger(*bone, false);
        body->drag = 0;
        body->setVelocity({throwV.x, throwV.y - kDropSpeed, throwV.z});
    }
    startRagdoll = false;
    startRoutine(JustHolster());
    baseState = BaseState::PhysX;
}

void HeroCtrl::_PhysX() {
    if (endRagdoll) EndRagdoll(1);
    if (Transform* lead = ragdollLead())
        followRagdoll(*lead);
    else if (baseState == BaseState::PhysX)
        EndRagdoll(1); // the bodies are gone: nothing is left lying
}

void HeroCtrl::followRagdoll(Transform& lead) {
    const Vec3 r = lead.position();
    hero->setPosition(host::lerp(hero->position(), r, world().time().fixedDeltaTime() * kFollowRate));
    lead.setPosition(r);

    Rigidbody* body = bodyOf(lead);
    if (body->velocity().magnitude() <= endRagForce && grounded) {
        // The angle between (forward - up) and forward is half of what the
        // angle between forward and up leaves of 180 degrees.
        const float faceUp = (180 - host::angle(lead.forward(), hero->up())) / 2;
        if (faceUp >= 40) {
            a->setInteger("RandomM", 0);
            MainRotationRagDoll(2);
            EndRagdoll(0);
        } else {
            body->setVelocity(Vec3::zero());
            a->setInteger("RandomM", 1);
            MainRotationRagDoll(-2);
            EndRagdoll(1);
        }
    } else if (doClimb) {
        MainRotationRagDoll(-2);
        EndRagdoll(1);
    }
}

void HeroCtrl::MainRotationRagDoll(float f) {
    Transform* lead = ragdollLead();
    if (!lead) return;
    const Vec3 p = lead->position() + lead->right() * f;
    const Vec3 flat{p.x - hero->position().x, 0, p.z - hero->position().z};
    if (flat.sqrMagnitude() > host::kEpsilon) hero->setRotation(Quat::lookRotation(flat));
}

void HeroCtrl::EndRagdoll(int s) {
    if (col) col->setEnabled(true);
    if (rb) rb->isKinematic = false;
    for (const auto& bone : bones) {
        if (!bone || bone.get() == hero.get()) continue;
        Rigidbody* body = bodyOf(*bone);
        if (!body) continue;
        body->isKinematic = true;
        body->detectCollisions = false;
        setTrigger(*bone, true);
    }
    a->setEnabled(true);
    a->cullingMode = host::AnimatorCullingMode::CullUpdateTransforms;
    a->setBool("StandUp", true);
    a->setInteger("RandomM", s);
    endRagdoll = false;
    baseState = BaseState::Base;
}
