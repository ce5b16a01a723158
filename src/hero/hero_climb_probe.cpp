/*
 * Searches for something to climb on the step the climb key is pressed: ahead and above when the
 * vertical axis is positive, below when it is negative. A find that lines up with the hero becomes
 * the held object, turns the hero to it, and sets climbState from its name. The flags left by note
 * tell ClimbTo which animation to start. _Climb calls this when nothing is held, and EdgeClimb
 * calls it away from a ledge's ends.
 */
#include "hero/climb_frame.h"
#include "hero/hero_ctrl.h"
#include "host/world.h"

#include <string>

namespace {

// Reach of the sweeps while airborne in Base: only a ledge at the hands.
constexpr float kAirborneReach = 0.4f;
// Height of the chest ray above the hero's origin, and its length.
constexpr float kChestHeight = 1.3f;
constexpr float kChestReach = 1;
// Trigger volumes (water, the skeleton's riding colliders) are nothing to hold.
constexpr host::QueryTriggers kSolidOnly = host::QueryTriggers::Ignore;

} // namespace

void HeroCtrl::CheckClimb() {
    if (!canClimb || !doClimb) return;
    // climbCheckDistance is overwritten here, so the configured reach is taken from cacheDist,
    // which start fills.
    climbCheckDistance = grounded || baseState != BaseState::Base ? cacheDist : kAirborneReach;

    host::Physics& physics = world().physics();
    const host::Vec3 position = hero->position();
    const host::Vec3 forward = hero->forward();
    host::RaycastHit hit;

    // Detecting the object already held keeps its anchor.
    const auto take = [&](host::Transform& object) {
        if (curT.get() == &object) return;
        curT = &object;
        // hit is captured by reference, so this is the contact of the latest cast.
        nextPoint = hit.point;
    };
    const auto holdStill = [&] {
        // Physics must not pull at the hero while the handlers move it; ExitClimb and PullUp undo
        // this.
        if (rb) rb->isKinematic = true;
    };
    const auto pickVariant = [&] { a->setInteger("RandomM", world().random().range(0, 3)); };
    const auto holdBy = [&](const std::string& name) {
        if (name == "climbObject") {
            climbState = ClimbState::Climb;
        } else if (name == "climbObjectOh") {
            isOverhang = true;
            climbState = ClimbState::Climb;
        } else if (name == "climbObjectTop") {
            isTop = true;
            climbState = ClimbState::Climb;
        } else if (name == "climbObjectTopOh") {
            isTop = true;
            isOverhang = true;
            climbState = ClimbState::Climb;
        } else if (name == "climbArea") {
            climbState = ClimbState::Area;
        } else {
            // A "climbWall" met by a capsule sweep also ends here, since walls are held through
            // the chest ray. The body stays under physics.
            climbState = ClimbState::None;
            return;
        }
        holdStill();
    };
    const auto note = [&](bool up) {
        isClimb = true;
        climbUp = up;
        climbLong = hit.distance > 1;
    };

    // Axis values from -0.2 to 0.2 start no search.
    if (v > 0.2f) {
        // Any hit at chest height ends the search, so the ledge sweep below runs just when the way
        // ahead is clear.
        if (physics.raycast(position + hero->up() * kChestHeight, forward, hit, kChestReach, climbLayers,
                            kSolidOnly)) {
            host::Transform& object = *hit.transform;
            if (object.gameObject().name() == "climbWall") {
                if (!hero_climb::alignedWith(*hero, object) || isTop) return;
                take(object);
                hero->setRotation(hero_climb::pitchAndYaw(object.rotation()));
                pickVariant();
                holdStill();
                isTop = true;
                // From the ground the hero is already at the wall and climbs at once; in the air
                // Area first lets ClimbTo bring it to the anchor.
                climbState = grounded ? ClimbState::Wall : ClimbState::Area;
            }
            note(false);
            return;
        }
        const host::Vec3 p1 = position + host::Vec3::up() * heightOffsetToEdge + forward;
        // The capsule lies level at hand height, from one unit ahead of the hero to one behind,
        // and is swept upwards. The downward search uses the same shape the other way.
        if (!physics.capsuleCast(p1, p1 - forward * 2, climbCheckRadius, host::Vec3::up(), hit,
                                 climbCheckDistance, climbLayers, kSolidOnly))
            return;
        host::Transform& object = *hit.transform;
        if (!hero_climb::alignedWith(*hero, object) || isTop) return;
        take(object);
        hero->setRotation(hero_climb::pitchAndYaw(object.rotation()));
        pickVariant();
        holdBy(object.gameObject().name());
        note(true);
    } else if (v < -0.2f) {
        const host::Vec3 p1 = position + hero->up() * heightOffsetToEdge + forward;
        if (!physics.capsuleCast(p1, p1 - forward * 2, climbCheckRadius, -hero->up(), hit, climbCheckDistance,
                                 climbLayers, kSolidOnly))
            return;
        host::Transform& object = *hit.transform;
        if (!hero_climb::alignedWith(*hero, object)) return;
        take(object);
        hero->setRotation(hero_climb::yawOnly(object.rotation()));
        // Must come before holdBy, which sets isTop again when the lower object's name allows a
        // pull-up.
        isTop = false;
        a->setBool("Top", false);
        pickVariant();
        holdBy(object.gameObject().name());
        note(false);
    }
}
