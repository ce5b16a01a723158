// One collider pair kept apart by code: contacts and events stop, queries
// still see both, and the pair outlives rebuilt bodies but not the colliders.
#include "engine/engine.h"
#include "physics_fixture.h"

#include <algorithm>

namespace physics_test {
namespace {

using host::Vec3;

class ColliderIgnoreTest : public PhysicsTest {
protected:
    // A unit box resting on a floor whose top is at y = 0.
    host::Rigidbody& restingBox(host::BoxCollider*& floor, const std::string& name = "box", float x = 0) {
        // The floor's name and place follow the box's, so several pairs can stand in one world.
        // The unit box starts with its centre at 0.5, already touching the floor.
        floor = &box("floor" + name, {x, -0.5f, 0}, {4, 1, 4});
        host::GameObject& o = object(name, {x, 0.5f, 0});
        o.addComponent<host::BoxCollider>();
        o.addComponent<Recorder>();
        host::Rigidbody& rb = *o.addComponent<host::Rigidbody>();
        engine.step(50); // settles and falls asleep
        return rb;
    }
    float y(const host::Component& c) { return c.transform().position().y; }
    bool noted(const std::string& event) {
        return std::find(Recorder::events.begin(), Recorder::events.end(), event) != Recorder::events.end();
    }
};

TEST_F(ColliderIgnoreTest, IgnoredBoxFallsThroughWhileRaysStillHitTheFloor) {
    host::BoxCollider* floor = nullptr;
    host::Rigidbody& rb = restingBox(floor);
    host::Collider& own = *rb.getComponent<host::BoxCollider>();
    EXPECT_NEAR(y(rb), 0.5f, 0.02f);
    EXPECT_FALSE(physics().getIgnoreCollision(own, *floor));

    physics().ignoreCollision(own, *floor);
    // The pair was set as box and floor and is asked for as floor and box, so the record must not
    // depend on the order of the arguments.
    EXPECT_TRUE(physics().getIgnoreCollision(*floor, own)) << "either order";
    engine.step(50);
    // A box left asleep would stay at 0.5 although its support no longer counts, so ignoring the
    // pair has to wake it.
    EXPECT_LT(y(rb), -3.0f) << "a sleeping box wakes and falls";

    host::RaycastHit hit;
    // The box has fallen below the floor by now, so it does not stand between the ray's start and
    // the floor.
    ASSERT_TRUE(physics().raycast({0, 5, 0}, Vec3::down(), hit, 10, host::kAllLayers));
    EXPECT_EQ(hit.collider.get(), floor) << "queries are not filtered";
}

TEST_F(ColliderIgnoreTest, UnignoreRestoresContactsAndOthersStillCollide) {
    host::BoxCollider* floor = nullptr;
    host::Rigidbody& rb = restingBox(floor);
    host::Collider& own = *rb.getComponent<host::BoxCollider>();
    host::BoxCollider* otherFloor = nullptr;
    // The second pair stands 10 units away. Floors are 4 wide, so neither box can reach the
    // other's floor.
    host::Rigidbody& other = restingBox(otherFloor, "other", 10);

    physics().ignoreCollision(own, *floor);
    // The step count is kept small so that the box is still inside the one-unit-thick floor when
    // contacts return; once it had dropped out below, nothing would push it back up.
    engine.step(5); // sinking into the floor
    EXPECT_LT(y(rb), 0.45f);
    physics().ignoreCollision(own, *floor, false);
    EXPECT_FALSE(physics().getIgnoreCollision(own, *floor));
    engine.step(100);
    EXPECT_NEAR(y(rb), 0.5f, 0.05f) << "pushed back out and resting again";
    EXPECT_NEAR(y(other), 0.5f, 0.02f) << "only the one pair is ignored";
}

TEST_F(ColliderIgnoreTest, NoCollisionOrTriggerEventsBetweenThePair) {
    box("ground", {0, -0.5f, 0}, {20, 1, 20});
    host::Rigidbody& falling = ball("falling", {0, 3, 0});
    falling.gameObject().addComponent<Recorder>();
    host::BoxCollider& pad = box("pad", {0, 1, 0}, {2, 0.2f, 2});
    pad.isTrigger = true;
    // The control ball makes the same drop 5 units to the side with no pair ignored. It proves
    // that this fall does give a trigger entry and a hit, so the missing events of the other ball
    // come from the ignored pairs.
    host::Rigidbody& control = ball("control", {5, 3, 0});
    control.gameObject().addComponent<Recorder>();
    host::BoxCollider& controlPad = box("controlPad", {5, 1, 0}, {2, 0.2f, 2});
    controlPad.isTrigger = true;
    physics().ignoreCollision(*falling.getComponent<host::SphereCollider>(), pad);
    physics().ignoreCollision(*falling.getComponent<host::SphereCollider>(),
                              *world().find("ground")->getComponent<host::BoxCollider>());
    engine.step(60);
    EXPECT_TRUE(noted("control enter controlPad"));
    EXPECT_TRUE(noted("control hit ground"));
    EXPECT_FALSE(noted("falling enter pad"));
    EXPECT_FALSE(noted("falling hit ground"));
    // The ground reaches down to -1, so the ball's centre has passed right through it.
    EXPECT_LT(y(falling), -1.0f);
}

// Parts of one body share a compound: each part's pair is kept apart on its
// own. The body is a bar with a part over each of two floors.
class CompoundIgnoreTest : public ColliderIgnoreTest {
protected:
    struct Bar {
        host::Rigidbody* body;
        host::BoxCollider *leftPart, *rightPart, *leftFloor, *rightFloor;
    };
    // Each floor is 2 wide and centred under a part, at 2 to the left and 2 to the right of the
    // bar's middle. Between them is a gap, so the bar is held up by its parts alone and falls only
    // when neither of them meets a floor.
    Bar bar(const std::string& name, float x, float height) {
        Bar b{};
        b.leftFloor = &box(name + " left", {x - 2, -0.5f, 0}, {2, 1, 2});
        b.rightFloor = &box(name + " right", {x + 2, -0.5f, 0}, {2, 1, 2});
        host::GameObject& o = object(name, {x, height, 0});
        b.body = o.addComponent<host::Rigidbody>();
        // With rotation free, the bar would tip over as soon as one side lost its support; frozen,
        // a single part can hold it level.
        b.body->constraints = host::RigidbodyConstraints::FreezeRotation;
        auto part = [&](const std::string& side, float dx) {
            host::GameObject& p = world().createObject(name + " " + side + "Part", &o.transform());
            p.transform().setLocalPosition({dx, 0, 0});
            return p.addComponent<host::BoxCollider>();
        };
        b.leftPart = part("left", -2);
        b.rightPart = part("right", 2);
        return b;
    }
};

TEST_F(CompoundIgnoreTest, EachPartIgnoresItsOwnFloor) {
    const Bar b = bar("bar", 0, 2);
    physics().ignoreCollision(*b.leftPart, *b.leftFloor);
    engine.step(50);
    // The left part is inside its floor's space by now without being stopped, while the right
    // part, half a unit high below its centre, keeps the body at 0.5.
    EXPECT_NEAR(y(*b.body), 0.5f, 0.05f) << "the right part still rests on its floor";

    physics().ignoreCollision(*b.rightPart, *b.rightFloor);
    engine.step(50);
    EXPECT_LT(y(*b.body), -2.0f) << "each part passes its own floor, though the body meets both";
}

// Fast enough to be swept ahead, the bar is not held short of a floor its part ignores.
TEST_F(CompoundIgnoreTest, FastPartsAreNotStoppedByIgnoredFloors) {
    const Bar b = bar("bar", 0, 6);
    physics().ignoreCollision(*b.leftPart, *b.leftFloor);
    physics().ignoreCollision(*b.rightPart, *b.rightFloor);
    // At 20 units per second the bar covers 0.4 per step. The 25 steps take it at least 10 units
    // down from height 6, well past the limit of -2 unless something holds it.
    b.body->setVelocity({0, -20, 0});
    engine.step(25);
    EXPECT_LT(y(*b.body), -2.0f);
}

TEST_F(ColliderIgnoreTest, SurvivesDisablingAndBodyChanges) {
    host::BoxCollider* floor = nullptr;
    host::Rigidbody& rb = restingBox(floor);
    host::BoxCollider& own = *rb.getComponent<host::BoxCollider>();
    physics().ignoreCollision(own, *floor);

    // Both colliders and the body are switched off and a step is run, so the pair has to be
    // remembered apart from the live simulation.
    own.setEnabled(false);
    floor->setEnabled(false);
    rb.setEnabled(false);
    engine.step(1);
    EXPECT_TRUE(physics().getIgnoreCollision(own, *floor));
    own.setEnabled(true);
    floor->setEnabled(true);
    rb.setEnabled(true);
    // A second, offset part turns the body's shape into a compound.
    host::GameObject& extra = world().createObject("extra", &rb.transform());
    // The small sphere's own pair with the floor is not ignored, so it must sit far above the box.
    // It would catch the floor only with the body at -4.9, which is below the -3 checked for.
    extra.transform().setLocalPosition({0, 5, 0});
    extra.addComponent<host::SphereCollider>()->radius = 0.1f;
    engine.step(50);
    EXPECT_LT(y(rb), -3.0f);
}

// A record made after the pair went, perhaps where one of its records was, is met as any other.
TEST_F(ColliderIgnoreTest, DestroyingEitherColliderDropsThePair) {
    struct Case {
        const char* what;
        bool destroyFloor;
        bool wholeObject;
        bool disabledFirst;
    };
    // The cases cover either side of the pair, removal of the component alone or of its whole
    // object, and a collider that is already disabled when it is destroyed.
    const Case cases[] = {{"floor object", true, true, false},
                          {"floor component", true, false, false},
                          {"disabled floor", true, true, true},
                          {"box component", false, false, false},
                          {"box object", false, true, false}};
    float x = 0;
    for (const Case& c : cases) {
        // Survivors and replacements of earlier cases stay in the world, so each case moves 10
        // units along to a spot of its own.
        x += 10;
        host::BoxCollider* floor = nullptr;
        host::Rigidbody& rb = restingBox(floor, c.what, x);
        host::BoxCollider& own = *rb.getComponent<host::BoxCollider>();
        physics().ignoreCollision(own, *floor);
        host::BoxCollider& gone = c.destroyFloor ? *floor : own;
        if (c.disabledFirst) gone.setEnabled(false);
        if (c.wholeObject)
            world().destroy(gone.gameObject());
        else
            world().destroy(gone);
        // The destruction is carried out during this step, so the replacement below is created
        // after the old collider has gone.
        engine.step(1);
        host::BoxCollider* ground = floor;
        host::Rigidbody* subject = &rb;
        // The survivor meets a fresh partner in the place of the one destroyed: an old box gets a
        // new floor, or an old floor gets a new box.
        if (c.destroyFloor) {
            ground = &box(std::string("fresh floor ") + c.what, {x, -0.5f, 0}, {4, 1, 4});
        } else {
            host::GameObject& o = object(std::string("fresh box ") + c.what, {x, 0.5f, 0});
            o.addComponent<host::BoxCollider>();
            subject = o.addComponent<host::Rigidbody>();
        }
        engine.step(50);
        // If the new collider inherited the old record, the box would fall through instead of
        // resting at 0.5. The surviving box has spent a step without its floor, and the 0.1 margin
        // leaves room for that.
        EXPECT_NEAR(y(*subject), 0.5f, 0.1f) << c.what;
        EXPECT_FALSE(physics().getIgnoreCollision(*subject->getComponent<host::BoxCollider>(), *ground))
            << c.what;
    }
}

} // namespace
} // namespace physics_test
