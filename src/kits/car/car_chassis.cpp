/*
 * Moves a car by forces at wheels that are rays cast down from the body. drive only stores the
 * inputs; fixedUpdate measures the wheels once, turns the steering, steps each wheel, adds
 * anti-roll and the off-centre weight, rights a car left tipped over, and poses the wheel models
 * last. The order matters: antiRoll reads the lengths and contacts stepWheel has just written, and
 * placeWheel the lengths setUpright may have reset. Wheels 0 and 1 steer and form one anti-roll
 * pair, 2 and 3 the other.
 */
#include "kits/car/car_chassis.h"

#include "host/log.h"
#include "host/world.h"
#include "kits/car/car_controller.h"

#include <algorithm>
#include <cmath>

using host::Vec3;

namespace {

// The nearest solid hit along the ray that is not the car itself.
bool groundBelow(host::Physics& physics, Vec3 from, Vec3 direction, float reach, int layers,
                 const host::Rigidbody& self, host::RaycastHit& hit) {
    if (!physics.raycast(from, direction, hit, reach, layers, host::QueryTriggers::Ignore)) return false;
    // The full list of hits is fetched only when the nearest one belongs to the car's own body.
    if (hit.rigidbody.get() != &self) return true;
    for (const host::RaycastHit& h :
         physics.raycastAll(from, direction, reach, layers, host::QueryTriggers::Ignore))
        if (h.rigidbody.get() != &self) {
            hit = h;
            return true;
        }
    return false;
}

// A force against `speed` of at most `most`, never more than stops the
// wheel's share of the car within the step.
// A car whose up points further than 60 degrees from the world's lies on its side or roof.
constexpr float kUprightY = 0.5f;
// How high above the ground a righted car's wheels are set down.
constexpr float kRightingLift = 0.2f;
// How far below the car the ground is looked for when righting it.
constexpr float kGroundSearch = 50;

float against(float speed, float most, float share, float dt) {
    const float stop = std::abs(speed) * share / dt;
    return speed > 0 ? -std::min(most, stop) : std::min(most, stop);
}

} // namespace

// The inputs hold until the next call, so several physics steps may run on one. Steering is only a
// target, which fixedUpdate approaches at steerSpeed.
void CarChassis::drive(float throttle, float steer, bool brake) {
    throttle_ = host::clamp(throttle, -1, 1);
    steerTarget_ = host::clamp(steer, -1, 1);
    brake_ = brake;
}

void CarChassis::capture(const CarController& car) {
    // Set before the loop, so an unset wheel is reported once. Measuring again later would take in
    // the suspension travel and steering that placeWheel has put on the models.
    captured_ = true;
    const host::Transform& self = transform();
    for (int i = 0; i < kWheels; ++i) {
        const host::Transform* t = car.wheels[i].get();
        if (!t) {
            host::logError("CarController on " + gameObject().name() + ": wheel " + std::to_string(i) +
                           " is not set");
            continue;
        }
        wheels_[i].anchor = self.inverseTransformPoint(t->position());
        wheels_[i].restRotation = self.rotation().inverse() * t->rotation();
        wheels_[i].length = car.suspensionRest;
    }
}

void CarChassis::fixedUpdate() {
    const CarController* car = gameObject().getComponent<CarController>();
    host::Rigidbody* body = gameObject().getComponent<host::Rigidbody>();
    if (!car || !body) {
        if (!reported_)
            host::logError("CarChassis on " + gameObject().name() + " needs a CarController and a Rigidbody");
        reported_ = true;
        return;
    }
    if (!captured_) capture(*car);
    const float dt = world().time().deltaTime();
    if (dt <= 0) return;
    // At a steerSpeed of 3 and a step of 0.02 the steering moves at most 0.06 per step, so full
    // lock from the centre takes 17 steps.
    steer_ = host::moveTowards(steer_, steerTarget_, car->steerSpeed * dt);
    steerAngle_ = steer_ * car->maxSteerAngle;
    for (int i = 0; i < kWheels; ++i)
        if (car->wheels[i]) stepWheel(*car, *body, i, dt);
    antiRoll(*car, *body, 0, 1);
    antiRoll(*car, *body, 2, 3);
    weigh(*car, *body);
    watchTilt(*car, *body, dt);
    for (int i = 0; i < kWheels; ++i)
        if (car->wheels[i]) placeWheel(*car, i);
}

void CarChassis::antiRoll(const CarController& car, host::Rigidbody& body, int left, int right) {
    const Wheel& l = wheels_[left];
    const Wheel& r = wheels_[right];
    if (!car.wheels[left] || !car.wheels[right]) return;
    // The rest length cancels out, leaving the difference in wheel length: a left wheel compressed
    // by 0.1 and a right one by 0.02, with antiRoll 50 and mass 1000, give 4000, up on the left
    // and down on the right. A wheel off the ground counts as uncompressed and gets no force
    // itself.
    const float force = ((car.suspensionRest - l.length) - (car.suspensionRest - r.length)) * car.antiRoll *
                        std::max(body.mass, 1e-6f);
    if (!forcesFinite(force, 0, 0)) return;
    const Vec3 up = transform().up();
    if (l.grounded) body.addForceAtPosition(up * force, l.contact);
    if (r.grounded) body.addForceAtPosition(up * -force, r.contact);
}

// The engine weighs the body at its origin; the same weight moved to the
// centre of mass adds only a turn.
void CarChassis::weigh(const CarController& car, host::Rigidbody& body) {
    if (!body.useGravity || car.centerOfMass.sqrMagnitude() == 0) return;
    const Vec3 weight = world().physics().gravity() * std::max(body.mass, 1e-6f);
    if (!forcesFinite(weight.magnitude(), 0, 0)) return;
    body.addForceAtPosition(weight, body.position() + body.rotation() * car.centerOfMass);
    body.addForceAtPosition(-weight, body.position());
}

void CarChassis::watchTilt(const CarController& car, host::Rigidbody& body, float dt) {
    // One upright step restarts the count, so a car that is still rolling over is left alone until
    // it has stayed tipped for longer than rightingDelay without a break.
    if (transform().up().y >= kUprightY) {
        tipped_ = 0;
        return;
    }
    tipped_ += dt;
    if (tipped_ <= car.rightingDelay) return;
    tipped_ = 0;
    setUpright(car, body);
}

// Upright on its heading, its wheels hanging a little above the ground under it, at rest.
void CarChassis::setUpright(const CarController& car, host::Rigidbody& body) {
    const host::Transform& self = transform();
    Vec3 ahead = host::projectOnPlane(self.forward(), Vec3::up());
    // A car standing on its nose or tail has no level forward direction, but its up axis then lies
    // nearly level and serves instead.
    if (ahead.sqrMagnitude() < 1e-4f) ahead = host::projectOnPlane(self.up(), Vec3::up());
    if (ahead.sqrMagnitude() < 1e-8f) ahead = Vec3::forward();
    float lowest = 0;
    bool any = false;
    for (int i = 0; i < kWheels; ++i)
        if (car.wheels[i]) {
            lowest = any ? std::min(lowest, wheels_[i].anchor.y) : wheels_[i].anchor.y;
            any = true;
        }
    // Height of the body's origin at which the lowest wheel, fully extended, just touches the
    // ground. A rest length of 0.4, radius 0.3 and lowest anchor of -0.1 give 0.8, so over ground
    // at 2 the origin goes to 3 with the lift.
    const float stand = car.suspensionRest + car.wheelRadius - lowest;
    const Vec3 at = body.position();
    // If the search finds no ground, this makes the car rise by just the lift from where it is.
    float ground = at.y - stand;
    host::RaycastHit hit;
    if (groundBelow(world().physics(), at, -Vec3::up(), kGroundSearch, car.groundLayers, body, hit))
        ground = hit.point.y;
    body.setPosition({at.x, ground + stand + kRightingLift, at.z});
    body.setRotation(host::Quat::lookRotation(ahead.normalized(), Vec3::up()));
    body.setVelocity({});
    body.setAngularVelocity({});
    for (Wheel& w : wheels_)
        w.length = car.suspensionRest;
}

void CarChassis::stepWheel(const CarController& car, host::Rigidbody& body, int index, float dt) {
    Wheel& w = wheels_[index];
    const host::Transform& self = transform();
    const Vec3 up = self.up();
    host::RaycastHit hit;
    w.grounded = groundBelow(world().physics(), self.transformPoint(w.anchor), -up,
                             car.suspensionRest + car.wheelRadius, car.groundLayers, body, hit);
    if (!w.grounded) {
        // In the air the wheel hangs at full length and keeps turning at its last rate, unless the
        // brake stops it.
        w.length = car.suspensionRest;
        if (brake_) w.spinRate = 0;
        w.spin = host::repeat(w.spin + w.spinRate * dt, 360);
        return;
    }
    // The ray starts at the anchor and ends at the tyre's lowest reach: a hit at 0.6 with radius
    // 0.3 leaves a length of 0.3, which is a compression of 0.1 when the rest length is 0.4.
    w.length = host::clamp(hit.distance - car.wheelRadius, 0, car.suspensionRest);
    w.contact = hit.point;
    const float mass = std::max(body.mass, 1e-6f);
    // Speeds are measured against the surface, so on a moving body the brake and grip hold the car
    // to that body, not to the world.
    const Vec3 groundVelocity = hit.rigidbody ? hit.rigidbody->pointVelocity(hit.point) : Vec3{};
    const Vec3 v = body.pointVelocity(hit.point) - groundVelocity;
    const float compression = car.suspensionRest - w.length;
    // Stiffness and damping are scaled by mass, so the same tuning suits light and heavy cars. The
    // floor of 0 lets the suspension push but never pull the car down while it rebounds.
    const float load = std::max(
        0.0f, (car.suspensionStiffness * compression - car.suspensionDamping * host::dot(v, up)) * mass);
    if (!forcesFinite(load, 0, 0)) return;
    body.addForceAtPosition(up * load, hit.point);

    const float steer = index < 2 ? steerAngle_ : 0;
    const Vec3 heading =
        host::projectOnPlane(host::Quat::angleAxis(steer, up) * self.forward(), hit.normal).normalized();
    const Vec3 side = host::cross(hit.normal, heading);
    const float along = host::dot(v, heading);
    const float across = host::dot(v, side);
    const float share = mass / kWheels;
    const float forward = host::dot(body.velocity(), self.forward());
    // The limit follows the throttle's sign, so reverse throttle still slows a car going forward
    // too fast. Past the limit the wheel only gets rolling resistance.
    const bool underLimit = throttle_ > 0 ? forward < car.maxSpeed : forward > -car.maxReverseSpeed;
    float push;
    if (brake_)
        push = against(along, car.brakeForce * share, share, dt);
    else if (throttle_ != 0 && underLimit)
        push = throttle_ * car.engineForce * share;
    else
        push = against(along, car.rollingResistance * share, share, dt);
    // The 0.5 / dt cap removes at most half the sideways speed per step, so strong grip cannot
    // overshoot and shake the car. With a step of 0.02 the cap is 25, and a slide of 2 loses at
    // most 1.
    float grip = -across * share * std::min(car.sideGrip, 0.5f / dt);
    // The tyre gives no more than its friction allows under the load.
    const float limit = car.tireFriction * load;
    const float total = std::sqrt(push * push + grip * grip);
    // Push and grip share one friction budget: 3000 and 4000 make 5000, so a limit of 2500 halves
    // both. Hard braking therefore leaves less for cornering.
    if (total > limit) {
        const float s = total > 0 ? limit / total : 0;
        push *= s;
        grip *= s;
    }
    if (!forcesFinite(load, push, grip)) return;
    // Tyre forces act at the height of the centre of mass: they turn the car
    // about its vertical axis but neither tip nor pitch it.
    const Vec3 at = hit.point + up * host::dot(body.position() - hit.point, up);
    body.addForceAtPosition(heading * push + side * grip, at);

    // The wheel turns as if rolling without slip: 3 units a second on a radius of 0.3 is 10
    // radians, about 573 degrees, a second. The floor on the radius avoids dividing by zero.
    w.spinRate = along / std::max(car.wheelRadius, 1e-3f) * host::kRad2Deg;
    w.spin = host::repeat(w.spin + w.spinRate * dt, 360);
}

// Callers test before adding a force and skip it on false, so no infinity or NaN reaches the body.
// The error is logged once per chassis.
bool CarChassis::forcesFinite(float load, float push, float grip) {
    if (std::isfinite(load) && std::isfinite(push) && std::isfinite(grip)) return true;
    if (!reportedForces_)
        host::logError("CarController on " + gameObject().name() +
                       ": its tuning gives wheel forces that are not finite; those wheels push nothing");
    reportedForces_ = true;
    return false;
}

void CarChassis::placeWheel(const CarController& car, int index) {
    const Wheel& w = wheels_[index];
    const host::Transform& self = transform();
    const float steer = index < 2 ? steerAngle_ : 0;
    // Steering is applied outside the spin, so the axle turns with the wheel; swapped, a steered
    // wheel would wobble as it rolls. The rest rotation comes last to keep the model's own
    // orientation.
    car.wheels[index]->setPositionAndRotation(self.transformPoint(w.anchor) - self.up() * w.length,
                                              self.rotation() * host::Quat::euler(0, steer, 0) *
                                                  host::Quat::euler(w.spin, 0, 0) * w.restRotation);
}

TRIFORM_COMPONENT(CarChassis)
