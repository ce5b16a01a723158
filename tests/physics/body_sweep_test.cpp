// Rigidbody::sweepTest: the body's solid colliders swept together against what
// they collide with.
#include "physics_fixture.h"

namespace physics_test {
namespace {

using host::RaycastHit;
using host::Vec3;

// A kinematic body standing on the ground at the origin: a capsule (radius
// 0.5, 2 high) and a small solid box sticking out in front to z 0.9, with a
// trigger riding along. A wall on layer 3 has its face at z 4.5; a trigger
// zone lies in between.
class BodySweepTest : public PhysicsTest {
protected:
    BodySweepTest() {
        box("ground", {0, -0.5f, 0}, {20, 1, 20});
        box("wall", {0, 2, 5}, {10, 4, 1}, 3);
        box("zone", {0, 1, 2}, {10, 4, 1}).isTrigger = true;
        host::GameObject& o = object("body", {0, 0, 0});
        capsule = o.addComponent<host::CapsuleCollider>();
        capsule->center = {0, 1, 0};
        host::GameObject& nose = world().createObject("nose", &o.transform());
        nose.transform().setLocalPosition({0, 1, 0.8f});
        part = nose.addComponent<host::BoxCollider>();
        part->size = Vec3::one() * 0.2f;
        auto* rider = world().createObject("rider", &o.transform()).addComponent<host::SphereCollider>();
        rider->radius = 3;
        rider->isTrigger = true;
        body = o.addComponent<host::Rigidbody>();
        body->isKinematic = true;
        step();
    }
    host::Rigidbody* body = nullptr;
    host::CapsuleCollider* capsule = nullptr;
    host::BoxCollider* part = nullptr;
};

TEST_F(BodySweepTest, TheNearestPartMeetsTheWallPastTriggersAndTheGroundItStandsOn) {
    RaycastHit hit;
    ASSERT_TRUE(body->sweepTest({0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.gameObject->name(), "wall");
    EXPECT_NEAR(hit.distance, 3.6f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3);
    EXPECT_FALSE(body->sweepTest({0, 0, 1}, hit, 3.5f)) << "too short";
    EXPECT_FALSE(body->sweepTest({0, 0, -1}, hit, 5)) << "nothing behind";
    ASSERT_TRUE(body->sweepTest({0, -1, 0}, hit, 1)) << "into the ground it touches";
    EXPECT_EQ(hit.gameObject->name(), "ground");
    EXPECT_NEAR(hit.distance, 0, 0.02f);
}

TEST_F(BodySweepTest, ATouchedWallCountsOnlyWhenMovedInto) {
    body->setPosition({0, 0, 3.6f});
    RaycastHit hit;
    ASSERT_TRUE(body->sweepTest({0, 0, 1}, hit, 1));
    EXPECT_EQ(hit.gameObject->name(), "wall");
    EXPECT_NEAR(hit.distance, 0, 0.02f);
    EXPECT_FALSE(body->sweepTest({1, 0, 0}, hit, 1)) << "along it";
    EXPECT_FALSE(body->sweepTest({0, 0, -1}, hit, 1)) << "away from it";
}

TEST_F(BodySweepTest, IgnoredLayersAndPairsAreSweptThrough) {
    RaycastHit hit;
    host::Collider& wall = *object("wall").getComponent<host::BoxCollider>();
    physics().ignoreCollision(*part, wall);
    ASSERT_TRUE(body->sweepTest({0, 0, 1}, hit, 10)) << "the capsule still meets it";
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
    physics().ignoreCollision(*capsule, wall);
    EXPECT_FALSE(body->sweepTest({0, 0, 1}, hit, 10));
    physics().ignoreCollision(*part, wall, false);
    physics().ignoreCollision(*capsule, wall, false);
    physics().ignoreLayerCollision(0, 3);
    EXPECT_FALSE(body->sweepTest({0, 0, 1}, hit, 10));
}

TEST_F(BodySweepTest, ABodyOutsideTheSimulationMeetsNothing) {
    body->setEnabled(false);
    RaycastHit hit;
    EXPECT_FALSE(body->sweepTest({0, 0, 1}, hit, 10));
}

} // namespace
} // namespace physics_test
