// The ragdoll on the real physics world, its skeleton held by joints: the
// start on a long fall or a request, only in Base; the stand-up by rest, by E
// or by request; the body holding together; skeletons it cannot use.
#include "hero_fixture.h"
#include "host/joints.h"

#include <string>
#include <utility>
#include <vector>

using host::Key;
using host::Rigidbody;
using host::Vec3;

namespace {

// Takes a hero from animated to limp and back, reading the mode, the animator, the hero's own body
// and the bone bodies around each change. ragdollHero() sets the probe mask and joints before the
// test's own settings, then builds; it must run first, because the other helpers read the hero it
// made. Tests then wait with until(), tell the two bone states apart with limp() and riding(), and
// check a finished stand-up with expectStoodUp(). The fall itself, a request flag, the E key or
// rest on the ground drives the changes.
constexpr int kRagdollLayer = 8;

class HeroRagdollTest : public HeroTest {
protected:
    // The hero's probes look past the limp parts; the jointed skeleton.
    HeroCtrl& ragdollHero(HeroOptions o = {}) {
        // Copied out before o.configure is replaced: a lambda that called o.configure would end up
        // calling itself.
        auto designer = o.configure;
        o.configure = [designer](HeroCtrl& c) {
            // 1 << 8 sets the bit of the limp parts' layer alone; inverted, the mask keeps every
            // layer but that one.
            c.groundLayers = ~(1 << kRagdollLayer);
            joinSkeleton(c.transform());
            // The test's settings come last, so they can override the mask or alter a skeleton
            // that already has its joints.
            if (designer) designer(c);
        };
        return buildHero(o);
    }

    // Heavier at the trunk, as a body is.
    static float massOf(const std::string& bone) {
        if (bone == "pelvis") return 10;
        if (bone == "spine") return 10;
        if (bone == "head") return 4;
        // Prefixes let the left and right limbs share a weight whatever their suffix.
        if (bone.starts_with("thigh")) return 7;
        if (bone.starts_with("calf")) return 4;
        if (bone.starts_with("upperarm")) return 3;
        // Names that match nothing above, such as those starting with "lowerarm", weigh 2.5.
        return 2.5f;
    }

    // A joint on every bone body below the pelvis, held to its parent's body.
    static void joinSkeleton(host::Transform& t) {
        for (host::Transform* child : t.children()) {
            host::GameObject& bone = child->gameObject();
            // Only the direct parent counts: a bone below an object without a body gets its mass
            // but no joint.
            Rigidbody* parent = t.gameObject().getComponent<Rigidbody>();
            if (Rigidbody* b = bone.getComponent<Rigidbody>()) b->mass = massOf(bone.name());
            // t.parent() is null when t stands at the top of the scene, so a bone directly under
            // such a hero is not tied to the hero's own body, which turns kinematic when the bones
            // go limp.
            if (bone.getComponent<Rigidbody>() && parent && t.parent()) {
                const std::string& name = bone.name();
                // Elbows and knees bend about one axis, from 0 to 120 degrees, and cannot fold
                // backwards; the other bones get a joint that swings more ways.
                if (name.starts_with("lowerarm") || name.starts_with("calf")) {
                    auto* j = bone.addComponent<host::HingeJoint>();
                    j->axis = Vec3::right();
                    j->useLimits = true;
                    j->minAngle = 0;
                    j->maxAngle = 120;
                    j->connectedBody = parent;
                } else {
                    auto* j = bone.addComponent<host::CharacterJoint>();
                    j->axis = child->localPosition().normalized();
                    j->connectedBody = parent;
                }
            }
            // Goes down through objects without a body too, so bones deeper in the tree are still
            // reached.
            joinSkeleton(*child);
        }
    }

    std::vector<Rigidbody*> boneBodies() {
        std::vector<Rigidbody*> out;
        // The hero's own body is left out because it switches the opposite way: kinematic while
        // the bones are limp, free while they ride.
        for (Rigidbody* b : hero().getComponentsInChildren<Rigidbody>())
            if (b != &body()) out.push_back(b);
        return out;
    }
    // Needs every bone body to be both non-kinematic and solid, so a half-switched skeleton is
    // neither limp nor riding. With no bone bodies both answers are true; each body must have a
    // Collider beside it.
    bool limp() {
        for (Rigidbody* b : boneBodies())
            if (b->isKinematic || b->gameObject().getComponent<host::Collider>()->isTrigger) return false;
        return true;
    }
    bool riding() {
        for (Rigidbody* b : boneBodies())
            if (!b->isKinematic || !b->gameObject().getComponent<host::Collider>()->isTrigger) return false;
        return true;
    }
    // Frames until the mode is `mode`, at most `seconds`; whether it came.
    bool until(BaseState mode, float seconds) {
        // A step is 0.02 s, so 3 seconds allow 150 steps. The mode is read before each step: one
        // that already matches costs no step, and the caller sees the world just as the change
        // left it.
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
            if (ctrl().baseState == mode) return true;
            step();
        }
        return ctrl().baseState == mode;
    }
    // Holds the fall animation at a normalized time.
    void holdFall(float normalizedTime) {
        // With speed 0 the animator no longer advances, so the time given to play() stays put
        // however many steps follow.
        animator().speed = 0;
        animator().play("Jump.Fall", 0, normalizedTime);
    }
    // Checks everything the stand-up must hand back: a running animator with its usual culling, a
    // free body, an enabled capsule, bones that ride again, and a cleared end request, which would
    // otherwise end the next ragdoll early.
    void expectStoodUp(int variant) {
        EXPECT_EQ(ctrl().baseState, BaseState::Base);
        EXPECT_TRUE(animator().enabled());
        EXPECT_EQ(animator().cullingMode, host::AnimatorCullingMode::CullUpdateTransforms);
        EXPECT_TRUE(flag("StandUp"));
        EXPECT_EQ(animator().getInteger("RandomM"), variant);
        EXPECT_FALSE(body().isKinematic);
        EXPECT_TRUE(HeroCtrlAccess::col(ctrl())->enabled());
        EXPECT_TRUE(riding());
        EXPECT_FALSE(ctrl().endRagdoll);
    }
};

TEST_F(HeroRagdollTest, ALongFallGoesLimp) {
    HeroCtrl& h = ragdollHero({.position = {0, 30, 0}});
    ASSERT_TRUE(until(BaseState::PhysX, 3));
    EXPECT_FALSE(animator().enabled());
    EXPECT_EQ(animator().cullingMode, host::AnimatorCullingMode::AlwaysAnimate);
    EXPECT_TRUE(body().isKinematic);
    EXPECT_FALSE(HeroCtrlAccess::col(h)->enabled()); // the capsule keeps off the limp parts
    // The parts share one layer, so ignoring it against itself keeps overlapping limbs from
    // pushing each other apart.
    EXPECT_TRUE(world().physics().getIgnoreLayerCollision(kRagdollLayer, kRagdollLayer));
    EXPECT_FALSE(h.startRagdoll);
    // The hero's own switches are read in the step that changes the mode, the bones' flags and
    // speed one step later.
    step();
    EXPECT_TRUE(limp());
    // The parts keep the fall's speed, and 3 more downward.
    for (Rigidbody* b : boneBodies())
        EXPECT_LT(b->velocity().y, -5) << b->gameObject().name();
}

TEST_F(HeroRagdollTest, OnlyBaseStartsTheRagdollOnALongFall) {
    struct Case {
        BaseState mode;
        bool limp;
    };
    for (const Case c : {Case{BaseState::Base, true}, Case{BaseState::Combat, false},
                         Case{BaseState::Swim, false}, Case{BaseState::Fly, false}}) {
        fresh();
        // From 60 up, the 2.5 s until the checks cover about 31 units of free fall, so no case is
        // decided by landing.
        HeroCtrl& h = ragdollHero({.position = {0, 60, 0}});
        run(0.5f);
        ASSERT_EQ(HeroCtrlAccess::st(h).tag, "Fall");
        h.baseState = c.mode;
        // Swim and Fly normally run without gravity; forcing it on makes them fall too, which
        // leaves the mode as the difference between the cases.
        body().useGravity = true;
        // A request is raised on top of the long fall, so the other modes have to turn down both
        // starts.
        h.startRagdoll = true;
        run(2);
        EXPECT_EQ(h.baseState == BaseState::PhysX, c.limp) << static_cast<int>(c.mode);
        EXPECT_EQ(animator().enabled(), !c.limp) << static_cast<int>(c.mode);
    }
}

TEST_F(HeroRagdollTest, FlyingWithGravityBackOnFallsWithoutGoingLimp) {
    HeroCtrl& h = ragdollHero({.position = {0, 40, 0}});
    press(Key::Z);
    h.animCtrl.baseC = nullptr;
    press(Key::Z); // gravity back on, and no asset to land with
    run(4);
    EXPECT_EQ(h.baseState, BaseState::Fly);
    // Gravity pulls against the flying drag: the fall settles at g / drag.
    EXPECT_NEAR(body().velocity().y, -9.81f / h.flyDrag, 0.3f);
    EXPECT_TRUE(animator().enabled());
}

TEST_F(HeroRagdollTest, ARequestWaitsForTheFallStateToEnd) {
    // A limit of 50 puts the long-fall start out of reach, so only the request can bring PhysX.
    HeroCtrl& h = ragdollHero({.position = {0, 6, 0}, .configure = [](HeroCtrl& c) { c.startRagTime = 50; }});
    run(0.4f);
    ASSERT_EQ(HeroCtrlAccess::st(h).tag, "Fall");
    h.startRagdoll = true;
    int fallSteps = 0;
    // The cap of 200 steps, 4 s, turns a fall that never ends into a failure instead of a hang.
    while (HeroCtrlAccess::st(h).tag == "Fall" && fallSteps < 200) {
        ASSERT_NE(h.baseState, BaseState::PhysX);
        step();
        ++fallSteps;
    }
    ASSERT_LT(fallSteps, 200);
    // The loop stops at the first snapshot outside Fall; the request gets one more step to act on
    // it.
    step();
    EXPECT_EQ(h.baseState, BaseState::PhysX);
}

TEST_F(HeroRagdollTest, AFallExactlyAtTheLimitHoldsAndJustAboveGoesLimp) {
    HeroCtrl& h = ragdollHero({.position = {0, 200, 0}});
    run(0.2f);
    holdFall(0.4f);
    step(5);
    // Exact equality holds because the frozen animator gives back the very float it was given. The
    // limit is therefore strict: 0.4 stays in Base, 0.401 goes limp.
    ASSERT_EQ(HeroCtrlAccess::st(h).normalizedTime, 0.4f);
    EXPECT_EQ(h.baseState, BaseState::Base);
    holdFall(0.401f);
    step(2);
    EXPECT_EQ(h.baseState, BaseState::PhysX);
}

TEST_F(HeroRagdollTest, NoRagdollWhenItIsSwitchedOff) {
    HeroCtrl& h =
        ragdollHero({.position = {0, 60, 0}, .configure = [](HeroCtrl& c) { c.canRagdoll = false; }});
    // Both starts are on offer, this request and a 2 s fall that covers about 20 of the 60 units.
    h.startRagdoll = true;
    run(2);
    EXPECT_EQ(h.baseState, BaseState::Base);
    EXPECT_TRUE(riding());
}

TEST_F(HeroRagdollTest, EStandsTheHeroUpAtOnceEvenInTheAir) {
    ragdollHero({.position = {0, 40, 0}});
    ASSERT_TRUE(until(BaseState::PhysX, 3));
    step(5);
    // Still in the air, so the rule for resting on the ground cannot be what stands the hero up.
    ASSERT_FALSE(ctrl().Grounded());
    press(Key::E);
    expectStoodUp(1);
}

TEST_F(HeroRagdollTest, ARequestedEndStandsUpWithVariantOne) {
    HeroCtrl& h = ragdollHero({.position = {0, 40, 0}});
    ASSERT_TRUE(until(BaseState::PhysX, 3));
    step(3);
    // Ends the ragdoll as E does, with the same variant; expectStoodUp() also checks that the
    // request was used up.
    h.endRagdoll = true;
    step();
    expectStoodUp(1);
}

TEST_F(HeroRagdollTest, TheBodyStandsUpByItselfOnceAtRestOnTheGround) {
    HeroCtrl& h = ragdollHero();
    axis("Vertical", 1); // thrown forward
    h.startRagdoll = true;
    step();
    clearAxis("Vertical");
    ASSERT_EQ(h.baseState, BaseState::PhysX);
    ASSERT_TRUE(until(BaseState::Base, 5));
    EXPECT_TRUE(flag("StandUp"));
    const int variant = animator().getInteger("RandomM");
    // Standing up from rest may pick either variant, while E and a request give 1.
    EXPECT_TRUE(variant == 0 || variant == 1) << variant;
    // The hero turned upright along the body and stands where it lies.
    EXPECT_NEAR(hero().transform().up().y, 1, 1e-4f);
    EXPECT_LT(position().y, 0.5f);
}

TEST_F(HeroRagdollTest, StandingUpAfterAFallDoesNotGoLimpAgain) {
    HeroCtrl& h = ragdollHero({.position = {0, 20, 0}});
    ASSERT_TRUE(until(BaseState::PhysX, 2));
    ASSERT_TRUE(until(BaseState::Base, 5));
    // The snapshot still holds the fall until the stand-up state is current.
    for (int i = 0; i < 100; ++i) {
        step();
        ASSERT_EQ(h.baseState, BaseState::Base) << i;
    }
    // The 100 steps above are 2 s, by which time the stand-up has played out and the hero is back
    // in its movement state.
    EXPECT_EQ(HeroCtrlAccess::st(h).tag, "MoveTree");
}

TEST_F(HeroRagdollTest, WaterIsIgnoredWhileLimp) {
    HeroCtrl& h = ragdollHero();
    h.startRagdoll = true;
    step();
    ASSERT_EQ(h.baseState, BaseState::PhysX);
    host::GameObject& water = world().createObject("WaterTrigger");
    water.transform().setPosition({0, 1, 0});
    auto* box = water.addComponent<host::BoxCollider>();
    box->size = {20, 4, 20};
    box->isTrigger = true;
    step(3);
    EXPECT_EQ(h.baseState, BaseState::PhysX);
    // An accepted entry would have stored the top of the volume, here 1 + 4 / 2 = 3.
    EXPECT_FLOAT_EQ(HeroCtrlAccess::distY(h), 0);
    // Leaving water normally returns the hero to Base, which would cut the ragdoll short, so the
    // exit has to be ignored as well.
    water.transform().setPosition({100, 1, 0});
    step(3);
    EXPECT_EQ(h.baseState, BaseState::PhysX);
}

TEST_F(HeroRagdollTest, AfterATwentyUnitFallTheJointedBodyHoldsTogetherAndComesToRest) {
    HeroCtrl& h = ragdollHero({.position = {0, 20, 0}});
    // Each part's reach from its parent as the skeleton stands.
    std::vector<std::pair<Rigidbody*, Rigidbody*>> pairs;
    // Runs parallel to pairs: entry i is the built distance of pair i, so both grow together or
    // not at all.
    std::vector<float> lengths;
    for (Rigidbody* b : boneBodies()) {
        Rigidbody* parent = b->transform().parent()->gameObject().getComponent<Rigidbody>();
        if (!parent) continue;
        pairs.emplace_back(b, parent);
        lengths.push_back(host::distance(b->transform().position(), parent->transform().position()));
    }
    // Guards the measurement: with no pairs, worst would stay 0 and the stretch check would pass
    // without measuring anything.
    ASSERT_EQ(pairs.size(), 10u);
    ASSERT_TRUE(until(BaseState::PhysX, 2));
    float worst = 0;
    std::string worstPart;
    int limpSteps = 0;
    // 250 steps are the 5 s allowed for landing and coming to rest.
    while (h.baseState == BaseState::PhysX && limpSteps < 250) {
        step();
        ++limpSteps;
        for (size_t i = 0; i < pairs.size(); ++i) {
            // The ratio is 1 at the built distance. Parts built 0.5 apart may reach 0.55, which
            // gives the allowed 1.1.
            const float stretch =
                host::distance(pairs[i].first->position(), pairs[i].second->position()) / lengths[i];
            if (stretch > worst) {
                worst = stretch;
                worstPart = pairs[i].first->gameObject().name();
            }
        }
    }
    EXPECT_LE(worst, 1.1f) << worstPart;
    // At rest on the ground within 5 s: the rest rule stood the hero up.
    EXPECT_EQ(h.baseState, BaseState::Base) << limpSteps;
    EXPECT_TRUE(flag("StandUp"));
    EXPECT_LT(position().y, 0.5f);
}

TEST_F(HeroRagdollTest, WithoutARootBoneTheHeroStaysAnimatedAndSilent) {
    // The rename follows the joints, so the bodies are all in place and only the lookup of "root"
    // comes up empty.
    HeroCtrl& h = ragdollHero({.position = {0, 30, 0}, .configure = [](HeroCtrl& c) {
                                   c.transform().find("root")->gameObject().setName("hips_root");
                               }});
    ASSERT_FALSE(HeroCtrlAccess::rootB(h));
    h.startRagdoll = true;
    run(3);
    EXPECT_NE(h.baseState, BaseState::PhysX);
    EXPECT_TRUE(animator().enabled());
    EXPECT_TRUE(riding());
    // Swimming and looking down tilts nothing.
    host::GameObject& water = world().createObject("WaterTrigger");
    water.transform().setPosition(position());
    auto* box = water.addComponent<host::BoxCollider>();
    box->size = {20, 20, 20};
    box->isTrigger = true;
    // In deep water this pitch would tilt the root bone; here there is none to turn, and the log
    // must stay empty.
    object("Camera").transform().setRotation(host::Quat::euler(60, 0, 0));
    run(1);
    EXPECT_EQ(h.baseState, BaseState::Swim);
    EXPECT_TRUE(logTexts().empty());
}

TEST_F(HeroRagdollTest, WithoutBoneBodiesTheHeroStaysAnimatedAndSilent) {
    HeroCtrl& h = ragdollHero({.ragdoll = false, .position = {0, 30, 0}});
    h.startRagdoll = true;
    // Free fall from 30 takes about 2.5 s, so 3 s see the hero land despite the request.
    run(3);
    EXPECT_NE(h.baseState, BaseState::PhysX);
    EXPECT_TRUE(animator().enabled());
    EXPECT_FALSE(body().isKinematic);
    EXPECT_LT(position().y, 0.5f); // it fell all the way and landed
    EXPECT_TRUE(logTexts().empty());
}

TEST_F(HeroRagdollTest, BonesLostWhileLimpStandTheHeroUp) {
    HeroCtrl& h = ragdollHero({.position = {0, 30, 0}});
    ASSERT_TRUE(until(BaseState::PhysX, 3));
    // The list is built once before the loop, so destroying bodies does not disturb the iteration.
    for (Rigidbody* b : boneBodies())
        world().destroy(*b);
    step(2);
    // With no parts left to come to rest, the hero must leave PhysX by itself or stay frozen with
    // its animator off.
    EXPECT_EQ(h.baseState, BaseState::Base);
    EXPECT_TRUE(animator().enabled());
    EXPECT_FALSE(body().isKinematic);
    EXPECT_TRUE(logTexts().empty());
}

} // namespace
