#include "kits/car/steering_wheel.h"

#include "host/world.h"

#include <cmath>

namespace {

// Too near the centre, a touch has no angle to speak of.
constexpr float kDeadCentre = 1e-3f;

} // namespace

void SteeringWheel::reflect(host::TypeBuilder<SteeringWheel>& t) {
    t.field("axis", &SteeringWheel::axis)
        .field("lock", &SteeringWheel::lock)
        .range(0, 3600)
        .field("returnSpeed", &SteeringWheel::returnSpeed)
        .range(host::ranges::kFactor)
        .field("turn", &SteeringWheel::turn)
        .op("release", &SteeringWheel::release);
}

void SteeringWheel::grab(host::Vec2 fromCentre) {
    held_ = true;
    aimed_ = false;
    drag(fromCentre);
}

void SteeringWheel::drag(host::Vec2 fromCentre) {
    if (!held_ || fromCentre.sqrMagnitude() < kDeadCentre * kDeadCentre) return;
    const float angle = std::atan2(fromCentre.y, fromCentre.x) * host::kRad2Deg;
    // Turned the short way round since the last place, so the wheel can go past half a turn.
    if (aimed_) turn = host::clamp(turn - host::deltaAngle(lastAngle_, angle), -lock, lock);
    lastAngle_ = angle;
    aimed_ = true;
}

void SteeringWheel::update() {
    if (!held_) turn = host::moveTowards(turn, 0, returnSpeed * world().time().deltaTime());
    feed_.say(world().input(), axis, lock > 0 ? host::clamp(turn / lock, -1, 1) : 0);
}

void SteeringWheel::onDisable() {
    held_ = false;
    turn = 0;
    feed_.silence(world().input(), axis);
}

TRIFORM_COMPONENT(SteeringWheel)
