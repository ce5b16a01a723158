#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "host/joints.h"
#include "physics_fixture.h"

#include <cmath>

namespace physics_test {
namespace {

using host::Quat;
using host::Vec3;

// The turn of `q` about `axis` and the angle of what is left, in degrees.
struct SwingTwist {
    float twist;
    float swing;
};
SwingTwist decompose(Quat q, Vec3 axis) {
    const Vec3 v{q.x, q.y, q.z};
    const Vec3 along = axis * host::dot(v, axis);
    Quat twist = Quat(along.x, along.y, along.z, q.w).normalized();
    const Quat swing = q * twist.inverse();
    float t = 2 * std::atan2(along.magnitude(), std::abs(q.w)) * host::kRad2Deg;
    if (host::dot(along, axis) * q.w < 0) t = -t;
    return {t, 2 * std::acos(std::min(1.0f, std::abs(swing.w))) * host::kRad2Deg};
}

class JointsTest : public PhysicsTest {
protected:
    engine::PhysicsWorld& sim() { return engine::PhysicsWorld::of(world()); }

    // A free box, gravity off unless asked.
    host::Rigidbody& block(const std::string& name, Vec3 at, Vec3 size = {1, 0.2f, 0.2f},
                           bool gravity = false) {
        auto* c = object(name, at).addComponent<host::BoxCollider>();
        c->size = size;
        auto* rb = c->gameObject().addComponent<host::Rigidbody>();
        rb->useGravity = gravity;
        rb->angularDrag = 0;
        return *rb;
    }
};

TEST_F(JointsTest, AHingeTurnsAboutItsAxisWithinItsLimits) {
    // A bar hanging off a pin at its left end, swinging down under gravity.
    struct Case {
        bool limited;
        float min, max;
    };
    for (const Case c : {Case{false, 0, 0}, Case{true, -10, 35}, Case{true, -35, 10}}) {
        host::Rigidbody& bar = block("bar", {0.5f, 5, 0}, {1, 0.1f, 0.1f}, true);
        auto* hinge = bar.gameObject().addComponent<host::HingeJoint>();
        hinge->anchor = {-0.5f, 0, 0};
        hinge->axis = {0, 0, 1};
        hinge->useLimits = c.limited;
        hinge->minAngle = c.min;
        hinge->maxAngle = c.max;
        float lowest = 0, highest = 0;
        for (int i = 0; i < 150; ++i) {
            engine.step(1);
            lowest = std::min(lowest, hinge->angle());
            highest = std::max(highest, hinge->angle());
            ASSERT_LT(host::distance(hinge->worldAnchor(), {0, 5, 0}), 0.05f) << i;
        }
        ASSERT_TRUE(hinge->isConnected());
        // Only the pin's axis turns.
        const Vec3 along = bar.transform().right();
        EXPECT_NEAR(along.z, 0, 1e-3);
        // The measured angle is the bar's own turn about the axis.
        const float turned = host::signedAngle(Vec3::right(), along, {0, 0, 1});
        EXPECT_NEAR(hinge->angle(), turned, 0.5f) << c.min;
        if (c.limited) {
            // Overshooting a little where the bar swings into a stop.
            EXPECT_GT(lowest, c.min - 5) << c.min;
            EXPECT_LT(highest, c.max + 5) << c.max;
            // Falling is a turn the negative way about +z: the bar comes to rest on its low stop.
            EXPECT_NEAR(hinge->angle(), c.min, 2) << c.min;
        } else {
            EXPECT_GT(std::max(-lowest, highest), 80);
        }
        world().destroy(bar.gameObject());
        engine.step(1);
    }
}

TEST_F(JointsTest, ABallJointStopsTwistAndSwingAtTheirLimits) {
    // A body on a pin to the world, spun about one axis at a time.
    struct Case {
        Vec3 spin;       // degrees per second, world
        float low, high; // expected stop: twist when about the axis, else swing
        bool twist;
    };
    const Case cases[] = {
        {{0, 200, 0}, 0, 50, true},   // up the twist range
        {{0, -200, 0}, -10, 0, true}, // down it
        {{0, 0, 200}, 0, 30, false},  // about the swing axis: swing1
        {{200, 0, 0}, 0, 15, false},  // across both: swing2
    };
    for (const Case& c : cases) {
        host::Rigidbody& body = block("body", {0, 5, 0}, {0.2f, 1, 0.2f});
        auto* joint = body.gameObject().addComponent<host::CharacterJoint>();
        joint->axis = {0, 1, 0};
        joint->swingAxis = {0, 0, 1};
        joint->anchor = {0, 0.5f, 0};
        joint->lowTwistLimit = -10;
        joint->highTwistLimit = 50;
        joint->swing1Limit = 30;
        joint->swing2Limit = 15;
        engine.step(1);
        body.setAngularVelocity(c.spin);
        float lowest = 0, highest = 0;
        for (int i = 0; i < 100; ++i) {
            engine.step(1);
            const SwingTwist st = decompose(body.rotation(), {0, 1, 0});
            const float a = c.twist ? st.twist : st.swing;
            lowest = std::min(lowest, a);
            highest = std::max(highest, a);
            body.setAngularVelocity(c.spin);
        }
        EXPECT_NEAR(lowest, c.low, 4) << c.spin.x << " " << c.spin.y << " " << c.spin.z;
        EXPECT_NEAR(highest, c.high, 4) << c.spin.x << " " << c.spin.y << " " << c.spin.z;
        EXPECT_LT(host::distance(joint->worldAnchor(), {0, 5.5f, 0}), 0.05f);
        world().destroy(body.gameObject());
        engine.step(1);
    }
}

TEST_F(JointsTest, JointedBodiesPassThroughEachOtherUnlessCollisionIsEnabled) {
    for (const bool collide : {false, true}) {
        host::Rigidbody& a = block("a", {0, 5, 0}, Vec3::one());
        host::Rigidbody& b = block("b", {0.5f, 5, 0}, Vec3::one());
        a.gameObject().addComponent<Recorder>();
        auto* joint = b.gameObject().addComponent<host::CharacterJoint>();
        joint->connectedBody = &a;
        joint->enableCollision = collide;
        joint->swing1Limit = joint->swing2Limit = 90;
        joint->lowTwistLimit = -90;
        joint->highTwistLimit = 90;
        engine.step(20);
        const bool hit =
            std::find(Recorder::events.begin(), Recorder::events.end(), "a hit b") != Recorder::events.end();
        EXPECT_EQ(hit, collide);
        // Overlapping halves stay put; colliding ones are pushed apart.
        EXPECT_EQ(host::distance(a.position(), {0, 5, 0}) > 0.05f, collide);
        world().destroy(a.gameObject());
        world().destroy(b.gameObject());
        engine.step(1);
        Recorder::events.clear();
    }
}

TEST_F(JointsTest, GoneBodiesTakeTheirJointsWithThemAndComeBackOnReEnable) {
    host::Rigidbody& parent = block("parent", {0, 5, 0});
    host::Rigidbody& child = block("child", {1, 5, 0});
    parent.useGravity = child.useGravity = true;
    parent.isKinematic = true;
    auto* joint = child.gameObject().addComponent<host::HingeJoint>();
    joint->connectedBody = &parent;
    joint->anchor = {-0.5f, 0, 0};
    joint->axis = {0, 0, 1};
    engine.step(5);
    EXPECT_TRUE(joint->isConnected());
    EXPECT_EQ(sim().constraintCount(), 1);
    EXPECT_LT(host::distance(joint->worldAnchor(), joint->connectedWorldAnchor()), 0.01f);

    // The connected body switched off: the child falls free, not pinned to the world.
    const float hanging = child.position().y;
    parent.setEnabled(false);
    engine.step(10);
    EXPECT_FALSE(joint->isConnected());
    EXPECT_EQ(sim().constraintCount(), 0);
    EXPECT_LT(child.position().y, hanging - 0.15f);
    parent.setEnabled(true);
    engine.step(1);
    EXPECT_TRUE(joint->isConnected());

    // The joint's own body switched off, then the joint itself.
    child.setEnabled(false);
    engine.step(1);
    EXPECT_FALSE(joint->isConnected());
    child.setEnabled(true);
    engine.step(1);
    EXPECT_TRUE(joint->isConnected());
    joint->setEnabled(false);
    engine.step(1);
    EXPECT_EQ(sim().constraintCount(), 0);
    joint->setEnabled(true);
    engine.step(1);
    EXPECT_EQ(sim().constraintCount(), 1);

    // The connected body destroyed: its empty reference does not mean the world.
    world().destroy(parent.gameObject());
    engine.step(1);
    const float y = child.position().y;
    engine.step(10);
    EXPECT_FALSE(joint->isConnected());
    EXPECT_LT(child.position().y, y - 0.1f);
    EXPECT_EQ(sim().constraintCount(), 0);
    // Naming no body on purpose pins it to the world.
    joint->connectedBody = nullptr;
    engine.step(1);
    EXPECT_TRUE(joint->isConnected());
    world().destroy(child.gameObject());
    engine.step(1);
    EXPECT_EQ(sim().constraintCount(), 0);
    EXPECT_EQ(sim().jointCount(), 0u);
}

TEST_F(JointsTest, WhileJointsMoveForcesAndKinematicMovesStillCoverTheWholeStep) {
    // A moving joint elsewhere changes nothing for them.
    for (const bool jointElsewhere : {false, true}) {
        if (jointElsewhere) {
            host::Rigidbody& pendulum = block("pendulum", {50, 5, 0}, {1, 0.1f, 0.1f}, true);
            pendulum.gameObject().addComponent<host::HingeJoint>()->anchor = {-0.5f, 0, 0};
        }
        host::Rigidbody& pushed = block("pushed", {0, 5, 0});
        host::Rigidbody& mover = block("mover", {0, 10, 0});
        mover.isKinematic = true;
        engine.step(1);
        for (int i = 1; i <= 10; ++i) {
            pushed.addForce({10, 0, 0});
            mover.transform().setPosition({0.1f * static_cast<float>(i), 10, 0});
            engine.step(1);
        }
        EXPECT_NEAR(pushed.velocity().x, 2, 1e-3f) << jointElsewhere;
        EXPECT_NEAR(mover.velocity().x, 5, 1e-2f) << jointElsewhere;
        EXPECT_NEAR(mover.position().x, 1, 1e-5f) << jointElsewhere;
        EXPECT_EQ(sim().constraintCount(), jointElsewhere ? 1 : 0);
        for (const char* name : {"pendulum", "pushed", "mover"})
            if (host::GameObject* o = world().find(name)) world().destroy(*o);
        engine.step(1);
    }
}

TEST_F(JointsTest, ACalmChainSleepsAfterHalfASecondButADoorOnTheWorldKeepsTurning) {
    struct Case {
        const char* what;
        bool chain; // two bars jointed to each other, drifting; else a bar pinned to the world, turning
        bool stillBy1s;
    };
    for (const Case c : {Case{"chain", true, true}, Case{"door", false, false}}) {
        host::Rigidbody& a = block("a", {0.5f, 5, 0});
        auto* hinge = a.gameObject().addComponent<host::HingeJoint>();
        hinge->anchor = {-0.5f, 0, 0};
        hinge->axis = {0, 1, 0};
        if (c.chain) {
            host::Rigidbody& b = block("b", {-0.5f, 5, 0});
            hinge->connectedBody = &b;
            a.setVelocity({0.2f, 0, 0});
            b.setVelocity({0.2f, 0, 0});
        } else {
            // 20 degrees a second about the pin: slower than Bullet's calm.
            a.setAngularVelocity({0, 20, 0});
            a.setVelocity({0, 0, -0.5f * 20 * host::kDeg2Rad});
        }
        engine.step(50);
        const Vec3 at = a.position();
        const Quat turn = a.transform().rotation();
        engine.step(25);
        const bool still =
            host::distance(a.position(), at) < 1e-5f && host::angle(a.transform().rotation(), turn) < 1e-3f;
        EXPECT_EQ(still, c.stillBy1s) << c.what;
        for (const char* name : {"a", "b"})
            if (host::GameObject* o = world().find(name)) world().destroy(*o);
        engine.step(1);
    }
}

TEST_F(JointsTest, AJointWithoutABodyOfItsOwnHoldsNothing) {
    host::Rigidbody& a = block("a", {0, 5, 0});
    auto* joint = object("loose", {1, 5, 0}).addComponent<host::CharacterJoint>();
    joint->connectedBody = &a;
    engine.step(2);
    EXPECT_FALSE(joint->isConnected());
    EXPECT_EQ(sim().constraintCount(), 0);
    // A body joined to itself neither.
    auto* self = a.gameObject().addComponent<host::HingeJoint>();
    self->connectedBody = &a;
    engine.step(2);
    EXPECT_FALSE(self->isConnected());
}

TEST_F(JointsTest, ScenesJoinBodiesByPath) {
    load(R"({"name": "t", "objects": [
      {"name": "upper", "position": [0, 5, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.1, "height": 1},
        {"type": "Rigidbody", "isKinematic": true}]},
      {"name": "lower", "position": [0, 4, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.1, "height": 1},
        {"type": "Rigidbody"},
        {"type": "HingeJoint", "connectedBody": "upper", "anchor": [0, 0.5, 0], "axis": [1, 0, 0],
         "useLimits": true, "minAngle": -5, "maxAngle": 5}]},
      {"name": "head", "position": [0, 6, 0], "components": [
        {"type": "SphereCollider", "radius": 0.2},
        {"type": "Rigidbody"},
        {"type": "CharacterJoint", "connectedBody": "upper", "anchor": [0, -0.5, 0], "axis": [0, 1, 0],
         "swingAxis": [0, 0, 1], "lowTwistLimit": -5, "highTwistLimit": 5, "swing1Limit": 10,
         "swing2Limit": 10, "enableCollision": true}]}]})");
    engine.step(50);
    auto* hinge = object("lower").getComponent<host::HingeJoint>();
    auto* ball = object("head").getComponent<host::CharacterJoint>();
    ASSERT_TRUE(hinge->isConnected());
    ASSERT_TRUE(ball->isConnected());
    EXPECT_TRUE(ball->enableCollision);
    // Hanging below, leaning at most its swing limit above.
    EXPECT_LT(host::distance(object("lower").transform().position(), {0, 4, 0}), 0.05f);
    EXPECT_LT(host::distance(object("head").transform().position(), {0, 6, 0}), 0.12f);
}

} // namespace
} // namespace physics_test
