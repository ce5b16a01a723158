#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "physics_fixture.h"
#include "ragdoll_builder.h"

#include <algorithm>
#include <cmath>

namespace physics_test {
namespace {

using host::Quat;
using host::Vec3;

constexpr int kRagdollLayer = 8;

class RagdollTest : public PhysicsTest {
protected:
    RagdollTest() {
        box("ground", {0, -0.5f, 0}, {40, 1, 40});
        // As the hero's ragdoll start leaves it: the parts meet only through their joints.
        physics().ignoreLayerCollision(kRagdollLayer, kRagdollLayer);
    }
    engine::PhysicsWorld& sim() { return engine::PhysicsWorld::of(world()); }

    int awakeBodies() {
        int awake = 0;
        const btCollisionObjectArray& all = sim().dynamics().getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i)
            awake += !all[i]->isStaticOrKinematicObject() && all[i]->isActive();
        return awake;
    }
    // The parent bone's length: how far its child's origin may lie from its own.
    static float boneLength(const ragdoll::Bone& b) {
        for (const ragdoll::Part& p : ragdoll::parts())
            if (b.part->parent && std::string(b.part->parent) == p.name)
                return host::distance(b.part->at, p.at);
        return 0;
    }
};

// The turn of `q` about `axis` and the angle of what is left, in degrees.
void swingTwist(Quat q, Vec3 axis, float& swing, float& twist) {
    const Vec3 along = axis * host::dot(Vec3{q.x, q.y, q.z}, axis);
    const Quat t = Quat(along.x, along.y, along.z, q.w).normalized();
    const Quat s = q * t.inverse();
    twist = 2 * std::atan2(along.magnitude(), std::abs(q.w)) * host::kRad2Deg;
    swing = 2 * std::acos(std::min(1.0f, std::abs(s.w))) * host::kRad2Deg;
}

TEST_F(RagdollTest, HoldsTogetherAndComesToRestAfterATwentyUnitFall) {
    struct Case {
        const char* landing;
        Vec3 turn;    // of the whole skeleton, Euler degrees
        Vec3 push;    // velocity of every part at the start
        float restBy; // seconds of game time
    };
    const Case cases[] = {
        {"face down", {70, 20, 10}, {}, 5},
        {"on its back", {-70, 0, 0}, {}, 5},
        {"thrown sideways", {0, 0, 80}, {1.5f, 0, 0.5f}, 5},
        // Landing upright it first topples over, which takes a while longer.
        {"feet first", {0, 0, 0}, {}, 8},
    };
    for (const Case& c : cases) {
        ragdoll::Ragdoll r = ragdoll::build(world(), {0, 20, 0}, kRagdollLayer, Quat::euler(c.turn));
        for (const ragdoll::Bone& b : r.bones)
            b.body->setVelocity(c.push);
        engine.step(1);
        ASSERT_EQ(sim().constraintCount(), 10);

        float worstReach = 0, worstGap = 0, worstSwing = 0, worstTwist = 0, worstHinge = 0;
        // Poses half a second back: the limbs lying against their limits
        // shiver in velocity while the pose holds, so rest is judged on it.
        constexpr int kWindow = 25;
        std::vector<std::vector<std::pair<Vec3, Quat>>> poses;
        float restAt = -1;
        for (int i = 1; i <= static_cast<int>(c.restBy * 50); ++i) {
            engine.step(1);
            std::vector<std::pair<Vec3, Quat>> now;
            for (const ragdoll::Bone& b : r.bones) {
                now.emplace_back(b.transform->position(), b.transform->rotation());
                if (!b.joint) continue;
                worstReach =
                    std::max(worstReach,
                             host::distance(b.transform->position(), b.parent->position()) / boneLength(b));
                worstGap = std::max(worstGap,
                                    host::distance(b.joint->worldAnchor(), b.joint->connectedWorldAnchor()));
                if (auto* hinge = dynamic_cast<host::HingeJoint*>(b.joint)) {
                    worstHinge = std::max(
                        {worstHinge, hinge->minAngle - hinge->angle(), hinge->angle() - hinge->maxAngle});
                } else {
                    // The parts started unturned against each other: the relative turn counts from identity.
                    const Quat relative = b.parent->rotation().inverse() * b.transform->rotation();
                    float swing = 0, twist = 0;
                    swingTwist(relative, b.joint->axis, swing, twist);
                    auto* ball = static_cast<host::CharacterJoint*>(b.joint);
                    worstSwing = std::max(worstSwing, swing - std::max(ball->swing1Limit, ball->swing2Limit));
                    worstTwist = std::max(worstTwist, twist - ball->highTwistLimit);
                }
            }
            poses.push_back(now);
            if (poses.size() <= kWindow) continue;
            const auto& then = poses[poses.size() - 1 - kWindow];
            bool resting = true;
            for (std::size_t k = 0; k < now.size(); ++k)
                resting = resting && host::distance(now[k].first, then[k].first) < 0.01f &&
                          host::angle(now[k].second, then[k].second) < 2;
            if (!resting)
                restAt = -1;
            else if (restAt < 0)
                restAt = static_cast<float>(i) * 0.02f;
        }
        // Within bone length + 7 % at every step of the fall and the landing.
        EXPECT_LE(worstReach, 1.07f) << c.landing;
        EXPECT_LT(worstGap, 0.052f) << c.landing;
        // Limits hold roughly: a hard landing pushes a little past them.
        EXPECT_LT(worstSwing, 10) << c.landing;
        EXPECT_LT(worstTwist, 10) << c.landing;
        EXPECT_LT(worstHinge, 10) << c.landing;
        // At rest in time (the fall alone takes 2 s), asleep rather than
        // shivering in place, and on the ground.
        EXPECT_GT(restAt, 0) << c.landing << ": still moving after " << c.restBy << " s";
        EXPECT_EQ(awakeBodies(), 0) << c.landing;
        for (const ragdoll::Bone& b : r.bones) {
            EXPECT_GT(b.transform->position().y, 0) << c.landing << " " << b.part->name;
            EXPECT_LT(b.transform->position().y, 1) << c.landing << " " << b.part->name;
        }
        world().destroy(*r.root);
        engine.step(1);
    }
}

TEST_F(RagdollTest, PartsComeApartCleanlyWhileItFalls) {
    ragdoll::Ragdoll r = ragdoll::build(world(), {0, 20, 0}, kRagdollLayer);
    engine.step(30);
    // A limb's body goes: the hinge below it and the ball above it go with it.
    r.bone("upperarm_l").body->setEnabled(false);
    engine.step(1);
    EXPECT_EQ(sim().constraintCount(), 8);
    EXPECT_FALSE(r.bone("lowerarm_l").joint->isConnected());
    // A joint goes on its own, then a whole part of the skeleton.
    world().destroy(*r.bone("calf_r").joint);
    world().destroy(r.bone("spine").transform->gameObject());
    engine.step(1);
    EXPECT_EQ(sim().constraintCount(), 3); // the legs' but the right calf's
    engine.step(100);
    world().destroy(*r.root);
    engine.step(1);
    EXPECT_EQ(sim().constraintCount(), 0);
    EXPECT_EQ(sim().jointCount(), 0u);
    EXPECT_EQ(sim().bodyCount(), 0u);
}

} // namespace
} // namespace physics_test
