#include "hero/hero_ctrl.h"
#include "host/world.h"

using host::Vec3;

namespace {

// Turn rate in water and air, degrees per second per unit of mouse axis.
constexpr float kTurnRate = 55;
// Speed at which the hero drops into the water and lifts off the ground.
constexpr float kEntrySpeed = 5;
// Seconds of held input on the ground before a flying hero launches upward.
constexpr float kLaunchDelay = 0.6f;
constexpr float kLaunchSpeed = 22;

bool isWater(const host::Collider& c) { return c.gameObject().name() == "WaterTrigger"; }

} // namespace

void HeroCtrl::onTriggerEnter(host::Collider& other) {
    if (!isWater(other) || !canSwim || baseState == BaseState::PhysX || !rb) return;
    distY = other.bounds().max().y;
    rb->useGravity = false;
    rb->setVelocity(Vec3::down() * kEntrySpeed);
    swapController(animCtrl.swim, BaseState::Swim, true);
}

void HeroCtrl::onTriggerExit(host::Collider& other) {
    if (!isWater(other) || !canSwim || baseState == BaseState::PhysX || !rb) return;
    distY = 0;
    rb->useGravity = true;
    if (!animCtrl.baseC) return;
    rb->drag = baseDrag;
    swapController(animCtrl.baseC, BaseState::Base, false);
}

void HeroCtrl::_Swim() {
    if (!rb) return;
    const float dt = world().time().fixedDeltaTime();
    const float depth = distY - hero->position().y;
    Floating(depth, liftVector);
    a->setFloat("WaterLevel", depth);
    rb->drag = waterDrag;
    if (mX != 0) hero->rotate(Vec3::up(), mX * dt * diveRotSpeed * kTurnRate, host::Space::Self);
    if (h == 0 && v == 0) return;
    const Vec3 side = hero->right() * h;
    if (depth >= offsetToSurf)
        rb->setVelocity((side + lookForward() * v).normalized() * swimSpeed);
    else if (grounded)
        rb->setVelocity((side + hero->forward() * v).normalized() * swimSpeed);
    else
        Floating(depth, side + hero->forward() * v + liftVector);
}

void HeroCtrl::Floating(float distToSurf, Vec3 liftVec) {
    const Vec3 target = distToSurf > offsetToSurf ? liftVec : -liftVec;
    rb->setVelocity(host::lerp(rb->velocity(), target, 2 * world().time().fixedDeltaTime()));
}

void HeroCtrl::TakeOff() {
    if (!rb) return;
    rb->useGravity = false;
    a->setBool("Jump", true);
    rb->setVelocity(Vec3::up() * kEntrySpeed);
    swapController(animCtrl.fly, BaseState::Fly, true);
}

void HeroCtrl::_Fly() {
    if (!rb) return;
    const float dt = world().time().fixedDeltaTime();
    rb->drag = flyDrag;
    if (mX != 0) hero->rotate(Vec3::up(), mX * dt * diveRotSpeed * kTurnRate, host::Space::Self);
    if (doFly) {
        rb->useGravity = true;
        if (animCtrl.baseC) {
            rb->drag = baseDrag;
            swapController(animCtrl.baseC, BaseState::Base, false);
        }
    }
    if (h == 0 && v == 0) return;
    if (grounded) {
        groundTime += dt;
        if (groundTime > kLaunchDelay) {
            rb->setVelocity(host::lerp(Vec3::zero(), Vec3::up() * kLaunchSpeed, groundTime));
            groundTime = 0;
        }
    } else {
        rb->setVelocity((hero->right() * h + lookForward() * v).normalized() * flySpeed);
    }
}

void HeroCtrl::DiveRotation(float speed) {
    const float pitch = host::angle(lookForward(), hero->up());
    const float target = grounded ? 0 : pitch < 150 ? pitch - 90 : 140;
    curAngle = host::lerp(curAngle, target, world().time().deltaTime() * speed);
    // The animator has just written the root bone's pose; the tilt goes on top.
    if (curAngle > 5 && rootB) rootB->rotate(Vec3::up(), curAngle, host::Space::Self);
}

Vec3 HeroCtrl::lookForward() const {
    // Without a main camera the hero steers by its own facing.
    return cam ? cam->transform().forward() : hero->forward();
}
