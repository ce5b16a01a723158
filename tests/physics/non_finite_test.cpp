// A pose or motion that is not a number, from game code, never enters the
// simulation nor spreads from it: the object stays at its last finite pose,
// with one error for the object however many steps it lasts.
#include "physics_fixture.h"

#include "engine/engine.h"

#include <cmath>
#include <functional>
#include <limits>

namespace physics_test {
namespace {

using host::Vec3;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class NonFiniteTest : public PhysicsTest {
protected:
    int errorsNaming(const std::string& name) {
        int n = 0;
        for (const std::string& t : logTexts())
            n += t.rfind("physics: \"" + name + "\"", 0) == 0;
        return n;
    }
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(NonFiniteTest, ABodyStaysAtItsLastFinitePoseWithOneError) {
    struct Case {
        const char* what;
        bool kinematic;
        std::function<void(host::Rigidbody&)> poison;
    };
    const Case cases[] = {
        {"a velocity", false,
         [](host::Rigidbody& rb) {
             rb.setVelocity({kNaN, 0, 0});
         }},
        {"a spin", false,
         [](host::Rigidbody& rb) {
             rb.setAngularVelocity({0, kNaN, 0});
         }},
        {"a force past a float", false,
         [](host::Rigidbody& rb) {
             rb.addForce({1e38f, 0, 0});
         }},
        {"a teleport", false,
         [](host::Rigidbody& rb) {
             rb.setPosition({0, kNaN, 0});
         }},
        {"a moved transform", false,
         [](host::Rigidbody& rb) {
             rb.transform().setPosition({kNaN, 0, 0});
         }},
        {"a kinematic transform", true,
         [](host::Rigidbody& rb) {
             rb.transform().setPosition({0, 0, kNaN});
         }},
        {"a kinematic move", true,
         [](host::Rigidbody& rb) {
             rb.movePosition({kNaN, 1, 1});
         }},
        {"a kinematic teleport", true,
         [](host::Rigidbody& rb) {
             rb.setPosition({kNaN, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        host::Rigidbody& rb = ball("B", {1, 2, 3});
        rb.useGravity = false;
        rb.mass = 1e-6f;
        rb.isKinematic = c.kinematic;
        engine.step(2);
        for (int i = 0; i < 10; ++i) {
            c.poison(rb);
            engine.step(1);
        }
        EXPECT_EQ(rb.transform().position(), (Vec3{1, 2, 3}));
        EXPECT_EQ(rb.position(), (Vec3{1, 2, 3}));
        EXPECT_TRUE(finite(rb.velocity()));
        EXPECT_EQ(errorsNaming("B"), 1);
        // Still in the simulation.
        rb.isKinematic = false;
        rb.setVelocity({5, 0, 0});
        engine.step(5);
        EXPECT_GT(rb.transform().position().x, 1.1f);
    }
    EXPECT_EQ(logTexts().back(),
              "physics: \"B\" was given a pose or velocity that is not a finite number; it "
              "stays at its last finite pose");
}

TEST_F(NonFiniteTest, AColliderWithoutABodyKeepsItsPlace) {
    host::BoxCollider& wall = box("Wall", {0, 0, 5});
    engine.step(1);
    for (int i = 0; i < 5; ++i) {
        wall.transform().setPosition({0, kNaN, 5});
        engine.step(1);
    }
    EXPECT_EQ(wall.bounds().center, (Vec3{0, 0, 5}));
    EXPECT_EQ(errorsNaming("Wall"), 1);
    host::RaycastHit hit;
    EXPECT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, hit, 10));
}

// A body under a parent that is not a number can never hold the pose it is
// written: the write-back gives up after its passes instead of going on.
TEST_F(NonFiniteTest, TheWriteBackEndsUnderAParentThatIsNotANumber) {
    host::GameObject& root = object("Root", {0, 0, 0});
    host::Rigidbody& bone = ball("Bone", {0, 1, 0});
    bone.useGravity = false;
    bone.transform().setParent(&root.transform());
    bone.setVelocity({1, 0, 0});
    engine.step(2);
    const Vec3 before = bone.position();
    root.transform().setPosition({kNaN, 0, 0});
    engine.step(3);
    EXPECT_TRUE(finite(bone.position()));
    EXPECT_GE(bone.position().x, before.x);
    EXPECT_EQ(errorsNaming("Bone"), 1);
}

} // namespace
} // namespace physics_test
