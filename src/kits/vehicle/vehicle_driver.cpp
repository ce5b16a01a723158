/*
 * Takes the player into a car and out again through the states OnFoot, Entering, Seated, Leaving
 * and back to OnFoot, advanced by update. The trigger callbacks remember the door in reach; getIn
 * hangs the player below the seat with its colliders off, and getOut returns it to its former
 * parent and sends it to the exit. The car's side is told through operations called by name on the
 * door's object. The entrance, former parent, stowed colliders and kinematic flag saved on the way
 * in must last until the way out has used them.
 */
#include "kits/vehicle/vehicle_driver.h"

#include "host/log.h"
#include "host/world.h"
#include "kits/vehicle/vehicle_game_control.h"

using host::Vec3;

namespace {

constexpr const char* kDoorTag = "HandleTrigger";
constexpr const char* kEntrance = "Car_Enterace";

// Goes depth first, so a match deep below an earlier child wins over a direct child further on.
// The player's branch is skipped because it hangs inside the car during a ride.
host::Transform* findBelow(host::Transform& t, const std::string& name, const host::Transform& player) {
    for (host::Transform* child : t.children()) {
        if (child == &player) continue;
        if (child->gameObject().name() == name) return child;
        if (host::Transform* found = findBelow(*child, name, player)) return found;
    }
    return nullptr;
}

// The nearest transform named `name` in the car: below the trigger, then
// below each of its parents in turn, never in the player itself.
host::Transform* findInCar(host::Transform& trigger, const std::string& name, const host::Transform& player) {
    // Climbing one parent at a time makes a part near this door win over a part of the same name
    // elsewhere in the car.
    for (host::Transform* t = &trigger; t; t = t->parent())
        if (host::Transform* found = findBelow(*t, name, player)) return found;
    return nullptr;
}

// Calls the car entrance's operation by name; kits know the game's kinds only
// through the registry.
bool callEntrance(host::GameObject& on, const char* operation) {
    // A missing type, component or operation ends in the same logged error and false. getIn then
    // gives up the door, while getOut ignores the result and lets the player out anyway.
    const host::TypeInfo* type = host::findType(kEntrance);
    host::Component* entrance = type ? on.getComponent(*type) : nullptr;
    const host::OperationInfo* op = type ? type->operation(operation) : nullptr;
    if (!entrance || !op) {
        host::logError("VehicleDriver: " + on.name() + " has no " + kEntrance + "." + operation);
        return false;
    }
    op->call(entrance, host::Value());
    return true;
}

void setActive(const host::Ref<host::GameObject>& o, bool active) {
    if (o) o->setActive(active);
}

} // namespace

// Copies the settings only. The state and the record of a ride in progress stay at their defaults,
// so a copy does not share the original's door or stowed colliders.
VehicleDriver::VehicleDriver(const VehicleDriver& o)
    : Component(o), getInButton(o.getInButton), guideBall(o.guideBall), pointerArrow(o.pointerArrow),
      walker(o.walker), seatName(o.seatName), exitName(o.exitName), seatTime(o.seatTime),
      exitTime(o.exitTime) {}

void VehicleDriver::reflect(host::TypeBuilder<VehicleDriver>& t) {
    t.field("getInButton", &VehicleDriver::getInButton)
        .field("guideBall", &VehicleDriver::guideBall)
        .field("pointerArrow", &VehicleDriver::pointerArrow)
        .field("walker", &VehicleDriver::walker)
        .field("seatName", &VehicleDriver::seatName)
        .field("exitName", &VehicleDriver::exitName)
        .field("seatTime", &VehicleDriver::seatTime)
        .field("exitTime", &VehicleDriver::exitTime)
        .field("state", &VehicleDriver::state);
}

void VehicleDriver::start() {
    // showButton returns early when the flag already matches, so claiming the button is shown
    // makes the first hide reach the object.
    buttonShown_ = true;
    showButton(state == OnFoot && door_);
}

void VehicleDriver::onTriggerEnter(host::Collider& other) {
    if (!other.gameObject().compareTag(kDoorTag)) return;
    door_ = &other;
}

void VehicleDriver::onTriggerExit(host::Collider& other) {
    // Only the remembered door clears the record: with two overlapping triggers, leaving the first
    // after entering the second keeps the second.
    if (door_.get() == &other) door_ = nullptr;
}

void VehicleDriver::showButton(bool show) {
    if (show == buttonShown_) return;
    buttonShown_ = show;
    setActive(getInButton, show);
}

bool VehicleDriver::wantsIn() {
    const VehicleGameControl* control = VehicleGameControl::instance();
    if (control && control->controlMode == VehicleGameControl::kOnScreen) return control->driving;
    // getKey stays true while F is down. keyReleased_ is cleared on getting in and out, so one
    // long press cannot do both.
    return keyReleased_ && world().input().getKey(host::Key::F);
}

bool VehicleDriver::wantsOut() {
    const VehicleGameControl* control = VehicleGameControl::instance();
    if (control && control->controlMode == VehicleGameControl::kOnScreen) return !control->driving;
    return keyReleased_ && world().input().getKey(host::Key::F);
}

void VehicleDriver::update() {
    if (!world().input().getKey(host::Key::F)) keyReleased_ = true;
    const float dt = world().time().deltaTime();
    switch (state) {
    case OnFoot:
        if (door_ && wantsIn()) getIn();
        break;
    case Entering: {
        // Progress runs from 0 to 1: with a seatTime of 0.5, a frame of 0.02 s adds 0.04. A time
        // of 0 or less finishes in this update.
        progress_ = seatTime > 0 ? progress_ + dt / seatTime : 1;
        const float k = host::smoothStep(0, 1, progress_);
        transform().setLocalPosition(host::lerp(from_, Vec3{}, k));
        transform().setLocalRotation(host::slerp(fromRotation_, host::Quat::identity(), k));
        if (progress_ >= 1) seat();
        break;
    }
    case Seated:
        // Other components of the player may still try to move it.
        transform().setLocalPosition({});
        transform().setLocalRotation(host::Quat::identity());
        if (wantsOut()) getOut();
        break;
    case Leaving:
        stepOut();
        break;
    }
    // Runs after the switch, so a state changed above shows on the button in the same update.
    showButton(state == OnFoot && door_);
}

void VehicleDriver::getIn() {
    host::GameObject& entrance = door_->gameObject();
    host::Transform* seat = findInCar(entrance.transform(), seatName, transform());
    if (!seat) {
        host::logError("VehicleDriver: no " + seatName + " in the car of " + entrance.name());
        // Forgetting the door keeps the search and its error from repeating on each update while
        // the player still wants in.
        door_ = nullptr;
        return;
    }
    // A door whose call fails is left until the player steps in again.
    if (!callEntrance(entrance, "enterCar")) {
        door_ = nullptr;
        return;
    }
    keyReleased_ = false;
    entrance_ = &entrance;
    door_ = nullptr;
    home_ = transform().parent();
    setSolid(false);
    transform().setParent(seat, true);
    // Read after the change of parent, because Entering eases this pose to zero in the seat's
    // space; the player thus stays with a car that moves.
    from_ = transform().localPosition();
    fromRotation_ = transform().localRotation();
    progress_ = 0;
    state = Entering;
}

void VehicleDriver::seat() {
    transform().setLocalPosition({});
    transform().setLocalRotation(host::Quat::identity());
    // Hiding the player's own object would stop this driver too.
    if (walker.get() != &gameObject()) setActive(walker, false);
    setActive(guideBall, true);
    setActive(pointerArrow, false);
    state = Seated;
}

void VehicleDriver::getOut() {
    keyReleased_ = false;
    setActive(pointerArrow, true);
    setActive(guideBall, false);
    if (entrance_) callEntrance(*entrance_, "leaveCar");
    host::Transform* exit = entrance_ ? findInCar(entrance_->transform(), exitName, transform()) : nullptr;
    // Falls back from the exit to the door and then to the player's own place. The goal is a world
    // position taken once, so it does not follow a car that rolls on.
    to_ = exit ? exit->position() : entrance_ ? entrance_->transform().position() : transform().position();
    transform().setParent(home_.get(), true);
    // Keeps the heading but drops the car's tilt, so the player stands upright; a view straight up
    // or down leaves no heading and gets the world's forward.
    const Vec3 facing = host::projectOnPlane(transform().forward(), Vec3::up());
    transform().setRotation(
        host::Quat::lookRotation(facing.sqrMagnitude() > 1e-6f ? facing : Vec3::forward()));
    // A world position this time, since stepOut moves the player in world space.
    from_ = transform().position();
    setActive(walker, true);
    progress_ = 0;
    state = Leaving;
    // Takes the first step at once, so an exitTime of 0 or less puts the player on foot within the
    // same update.
    stepOut();
}

void VehicleDriver::stepOut() {
    progress_ = exitTime > 0 ? progress_ + world().time().deltaTime() / exitTime : 1;
    transform().setPosition(host::lerp(from_, to_, host::smoothStep(0, 1, progress_)));
    if (progress_ < 1) return;
    // Left until the end so that the colliders stay off while the player passes through the car's
    // body.
    setSolid(true);
    entrance_ = nullptr;
    state = OnFoot;
}

// Calls must alternate between false and true: a second false in a row would save the kinematic
// flag this method had set itself, and the body would stay kinematic afterwards.
void VehicleDriver::setSolid(bool solid) {
    host::Rigidbody* body = gameObject().getComponent<host::Rigidbody>();
    if (solid) {
        // Turns on only what was stowed, so a collider already off before the ride stays off; one
        // destroyed meanwhile is skipped.
        for (const auto& c : stowed_)
            if (c) c->setEnabled(true);
        stowed_.clear();
        if (body) {
            body->isKinematic = wasKinematic_;
            body->setVelocity({});
        }
        return;
    }
    for (host::Collider* c : gameObject().getComponentsInChildren<host::Collider>())
        if (c->enabled() && !c->isTrigger) {
            c->setEnabled(false);
            stowed_.push_back(c);
        }
    if (body) {
        wasKinematic_ = body->isKinematic;
        body->isKinematic = true;
    }
}

TRIFORM_COMPONENT(VehicleDriver)
