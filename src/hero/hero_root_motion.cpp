#include "hero/hero_ctrl.h"

#include <algorithm>

namespace {

// Gap kept to what the hero stops at, so the next move starts clear of it.
constexpr float kSkin = 0.01f;
// Surfaces met in one move: a wall, the floor along it and a corner.
constexpr int kSlides = 4;
constexpr float kNoMove = 1e-5f;

} // namespace

void HeroCtrl::moveSolid(host::Vec3 delta) {
    host::Vec3 position = rb->position();
    for (int i = 0; i < kSlides; ++i) {
        const float length = delta.magnitude();
        if (length < kNoMove) break;
        const host::Vec3 dir = delta * (1 / length);
        host::RaycastHit hit;
        if (!rb->sweepTest(dir, hit, length + kSkin)) {
            position += delta;
            break;
        }
        const float travel = std::max(0.0f, hit.distance - kSkin);
        position += dir * travel;
        rb->setPosition(position);
        // What is left runs along the surface met.
        delta = dir * (length - travel);
        delta -= hit.normal * host::dot(delta, hit.normal);
    }
    rb->setPosition(position);
}
