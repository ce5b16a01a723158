// Set-up, input sampling, the ground probe, the parameter feed, root motion
// and the controller swap, on the real physics world and animator.
#include "hero_fixture.h"

#include <cmath>

using host::Key;
using host::Vec3;

namespace {

// Counts, after the hero's own step, the physics steps in which the hero saw L pressed.
class PressWatcher : public host::Component {
public:
    int steps = 0;
    int seen = 0;
    void fixedUpdate() override {
        ++steps;
        // Reads the flag the hero sampled, not the key itself, so the count shows what reached the
        // controller.
        if (HeroCtrlAccess::doPullLever(*gameObject().getComponent<HeroCtrl>())) ++seen;
    }
};

} // namespace

TRIFORM_COMPONENT(PressWatcher)

using HeroFrameTest = HeroTest;

// Checks what the first frame makes of the configured values: the animation speed and climb
// distance are carried over, while the lift vector is overwritten.
TEST_F(HeroFrameTest, SetUpPreparesBodySkeletonAndCamera) {
    HeroCtrl& h = buildHero({.configure = [](HeroCtrl& c) {
        c.animSpeed = 0.8f;
        c.climbCheckDistance = 2.5f;
        // Deliberately unlike the (0, 2, 0) expected below, so the check proves that set-up writes
        // the field.
        c.liftVector = {5, 5, 5};
    }});
    EXPECT_FLOAT_EQ(animator().speed, 0.8f);
    EXPECT_FLOAT_EQ(animator().layerWeight(1), 1);
    auto& capsule = *HeroCtrlAccess::col(h);
    EXPECT_EQ(capsule.center, Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(capsule.height, 2);
    EXPECT_FALSE(capsule.isTrigger);
    EXPECT_FLOAT_EQ(body().mass, 3);
    EXPECT_TRUE(host::any(body().constraints, host::RigidbodyConstraints::FreezeRotationX));
    EXPECT_TRUE(host::any(body().constraints, host::RigidbodyConstraints::FreezeRotationY));
    EXPECT_TRUE(host::any(body().constraints, host::RigidbodyConstraints::FreezeRotationZ));
    EXPECT_TRUE(world().physics().getIgnoreLayerCollision(8, 9));
    EXPECT_FLOAT_EQ(HeroCtrlAccess::cacheDist(h), 2.5f);
    EXPECT_EQ(HeroCtrlAccess::cam(h).get(), &object("Camera"));
    EXPECT_EQ(h.liftVector, Vec3(0, 2, 0));

    // Every active transform, the hero's own first, parents before children.
    const auto& bones = HeroCtrlAccess::bones(h);
    ASSERT_FALSE(bones.empty());
    EXPECT_EQ(bones.front().get(), &hero().transform());
    // The skeleton is the hero's first child, so its root comes directly after the hero's own
    // transform.
    EXPECT_EQ(bones[1]->gameObject().name(), "root");
    EXPECT_EQ(HeroCtrlAccess::rootB(h)->gameObject().name(), "root");
    int parts = 0;
    for (const auto& b : bones) {
        // The hero's own body is not a ragdoll part; counting it would give twelve, and it must
        // not be held to the kinematic check.
        if (b.get() == &hero().transform()) continue;
        if (auto* rb = b->gameObject().getComponent<host::Rigidbody>()) {
            ++parts;
            EXPECT_TRUE(rb->isKinematic) << b->gameObject().name();
            EXPECT_TRUE(b->gameObject().getComponent<host::Collider>()->isTrigger) << b->gameObject().name();
        }
    }
    EXPECT_EQ(parts, 11);
}

// Two bones share the name "root" here. The one under the head comes later in the parents-first
// order, and it is the one that set-up keeps.
TEST_F(HeroFrameTest, SetUpSkipsInactiveBonesAndTheDeeperRootWins) {
    host::GameObject* deeper = nullptr;
    host::GameObject* hidden = nullptr;
    HeroCtrl& h = buildHero({.configure = [&](HeroCtrl& c) {
        host::Transform* head = c.transform().find("root/pelvis/spine/head");
        deeper = &world().createObject("root", head);
        hidden = &world().createObject("hidden", head);
        hidden->addComponent<host::Rigidbody>();
        // Switched off before the first frame, so set-up passes it over and its body keeps its
        // default, non-kinematic state.
        hidden->setActive(false);
    }});
    EXPECT_EQ(HeroCtrlAccess::rootB(h).get(), &deeper->transform());
    for (const auto& b : HeroCtrlAccess::bones(h))
        EXPECT_NE(b.get(), &hidden->transform());
    EXPECT_FALSE(hidden->getComponent<host::Rigidbody>()->isKinematic);
}

// Each step() holds one physics step at this rate, so the press flags can be checked between one
// sample and the next.
TEST_F(HeroFrameTest, SamplesHeldAndPressedInputEveryStep) {
    HeroCtrl& h = buildHero();
    axis("Horizontal", -0.5f);
    axis("Vertical", 0.25f);
    axis("Mouse X", 0.75f);
    hold(Key::V);
    world().input().mouseDown(1);
    step();
    EXPECT_FLOAT_EQ(h.h, -0.5f);
    EXPECT_FLOAT_EQ(h.v, 0.25f);
    EXPECT_FLOAT_EQ(h.mX, 0.75f);
    EXPECT_TRUE(HeroCtrlAccess::doSneak(h));
    EXPECT_TRUE(HeroCtrlAccess::doAtk2Down(h));
    EXPECT_TRUE(HeroCtrlAccess::doAtk2(h));
    step();
    // Still held, no longer pressed.
    EXPECT_FALSE(HeroCtrlAccess::doSneak(h));
    EXPECT_FALSE(HeroCtrlAccess::doAtk2Down(h));
    EXPECT_TRUE(HeroCtrlAccess::doAtk2(h));

    // Left Shift: held, pressed as the sprint toggle, and "Mouse X" not read.
    hold(Key::LeftShift);
    step();
    EXPECT_TRUE(HeroCtrlAccess::doLShift(h));
    EXPECT_TRUE(HeroCtrlAccess::doSprint(h));
    EXPECT_FLOAT_EQ(h.mX, 0);
}

// The axis stays at 1 throughout; Left Shift makes the hero take 0 as the target instead, and the
// damped parameter sinks towards it.
TEST_F(HeroFrameTest, LeftShiftLetsMouseXDecay) {
    HeroCtrl& h = buildHero();
    axis("Mouse X", 1);
    run(1);
    const float built = animator().getFloat("MouseX");
    EXPECT_GT(built, 0.5f);
    hold(Key::LeftShift);
    step();
    EXPECT_FLOAT_EQ(h.mX, 0);
    // One frame of damping with a time constant of 0.6 s keeps exp(-0.02 / 0.6), about 0.967, of
    // the value.
    EXPECT_NEAR(animator().getFloat("MouseX"), built * std::exp(-0.02f / 0.6f), 1e-5f);
    run(1);
    // After 51 frames, 1.02 s, about exp(-1.7) = 0.18 of the value is left, which is under the
    // quarter allowed.
    EXPECT_LT(animator().getFloat("MouseX"), built * 0.25f);
}

TEST_F(HeroFrameTest, DampsAxesAndFeedsGrounded) {
    buildHero();
    axis("Vertical", 1);
    axis("Horizontal", -1);
    axis("Mouse X", 1);
    // Read after the first frame instead of being taken as zero; the other two parameters are
    // expected to start from zero.
    const float y0 = animator().getFloat("AxisY");
    step();
    // Share of the remaining distance covered in one frame: about 0.125 for the movement axes with
    // 0.15 s, and about 0.033 for the mouse with 0.6 s.
    const float fast = 1 - std::exp(-0.02f / 0.15f);
    const float slow = 1 - std::exp(-0.02f / 0.6f);
    EXPECT_NEAR(animator().getFloat("AxisY"), y0 + (1 - y0) * fast, 1e-5f);
    EXPECT_NEAR(animator().getFloat("AxisX"), -fast, 1e-5f);
    EXPECT_NEAR(animator().getFloat("MouseX"), slow, 1e-5f);
    EXPECT_TRUE(flag("Grounded"));
}

// The probe starts one unit up and reaches half a unit below the feet.
TEST_F(HeroFrameTest, GroundProbeReachesHalfAUnitBelowTheFeet) {
    // The heights lie on either side of the limit: 0.45 is inside the half unit, 0.6 is outside.
    // The mask ~1 leaves out layer 0, where the ground is, so the last hero touches ground that
    // its probe ignores.
    struct Case {
        const char* what;
        float height;
        int layers;
        bool grounded;
    } cases[] = {
        {"standing", 0, host::kAllLayers, true},
        {"just within reach", 0.45f, host::kAllLayers, true},
        {"beyond reach", 0.6f, host::kAllLayers, false},
        {"ground not on the probe's layers", 0, ~1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own "Hero", and the lookups by name need just one in the world.
        fresh();
        HeroCtrl& h = buildHero({.configure = [&](HeroCtrl& ctrl) { ctrl.groundLayers = c.layers; }});
        body().isKinematic = true; // holds the height
        body().setPosition({0, c.height, 0});
        step();
        EXPECT_EQ(h.Grounded(), c.grounded);
        // The animator parameter has to agree with the controller's own answer, since the
        // animation states depend on the parameter.
        EXPECT_EQ(flag("Grounded"), c.grounded);
    }
}

// The volume's top is at height 0, exactly where solid ground would be, so being a trigger is all
// that tells it apart.
TEST_F(HeroFrameTest, TriggerVolumesAreNotGround) {
    load(R"({"name": "water", "objects": [
        {"name": "WaterTrigger", "components": [
            {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [20, 1, 20], "isTrigger": true}]},
        {"name": "Camera", "tag": "MainCamera"}]})");
    HeroCtrl& h = buildHero({.configure = [](HeroCtrl& c) { c.canSwim = false; }});
    // Nothing solid lies below, so the body is held in place; otherwise it would fall and the
    // probe would miss for the wrong reason.
    body().isKinematic = true;
    step();
    EXPECT_FALSE(h.Grounded());
}

TEST_F(HeroFrameTest, WithoutAnAnimatorTheHeroOnlyListens) {
    HeroCtrl& h = buildHero({.animator = false});
    // Lets physics settle the body first, so that the later comparison measures only movement
    // caused by input.
    run(0.5f);
    const Vec3 before = position();
    axis("Vertical", 1);
    hold(Key::Space);
    step();
    EXPECT_FLOAT_EQ(h.v, 1);
    EXPECT_TRUE(HeroCtrlAccess::doJumpDown(h));
    // No probe, no feed, no handler: never grounded, no jump, no move.
    EXPECT_FALSE(h.Grounded());
    run(1);
    EXPECT_EQ(h.baseState, BaseState::Base);
    EXPECT_NEAR(distance(position(), before), 0, 1e-3f);
}

TEST_F(HeroFrameTest, APressWithoutAPhysicsStepIsNotSeen) {
    // A physics step takes 0.02 s and a frame now 0.005 s, hence four frames to a step.
    world().time().setTargetFrameRate(200); // a step every fourth frame
    HeroCtrl& h = buildHero();
    auto& watch = *hero().addComponent<PressWatcher>();
    step();
    // Find a frame with a step; the next one has none.
    for (int before = watch.steps; watch.steps == before;)
        step();
    const int steps = watch.steps;
    press(Key::L);
    // Guards the premise. Had a physics step fallen into the press frame, the checks below would
    // prove nothing.
    EXPECT_EQ(watch.steps, steps);
    // 0.1 s is 20 frames here, about five physics steps, so the hero had several chances to pick
    // up a stale press.
    run(0.1f);
    EXPECT_EQ(watch.seen, 0);
    EXPECT_FALSE(HeroCtrlAccess::doPullLever(h));
    EXPECT_FALSE(flag("Pull"));
}

TEST_F(HeroFrameTest, APressIsSeenByEveryStepOfItsFrame) {
    // A frame of 0.04 s covers two physics steps of 0.02 s, and both read the same input.
    world().time().setTargetFrameRate(25); // two steps a frame
    buildHero();
    auto& watch = *hero().addComponent<PressWatcher>();
    step();
    const int steps = watch.steps;
    press(Key::L);
    EXPECT_EQ(watch.steps, steps + 2);
    EXPECT_EQ(watch.seen, 2);
    step();
    // The key went up after the press frame, so the count stays at two.
    EXPECT_EQ(watch.seen, 2);
}

TEST_F(HeroFrameTest, RootMotionMovesOnlyInBaseAndCombat) {
    HeroCtrl& h = buildHero();
    axis("Vertical", 1);
    run(0.5f);
    const Vec3 delta = animator().deltaPosition();
    // Without a real displacement, the modes that move and those that do not would give the same
    // result.
    ASSERT_GT(delta.magnitude(), 0.01f);
    struct Case {
        BaseState mode;
        bool moves;
    } cases[] = {{BaseState::Base, true},  {BaseState::Combat, true}, {BaseState::Climb, false},
                 {BaseState::Swim, false}, {BaseState::Fly, false},   {BaseState::PhysX, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        h.baseState = c.mode;
        const Vec3 before = body().position();
        // Called directly with no frame in between, so every case applies the same delta and no
        // mode handler, gravity or contact shifts the body.
        h.onAnimatorMove();
        const Vec3 expected = c.moves ? before + delta * h.moveSpeed : before;
        EXPECT_NEAR(distance(body().position(), expected), 0, 1e-4f);
    }
}

// A refused swap must change nothing; an accepted one changes asset and mode together.
TEST_F(HeroFrameTest, SwapInstallsTheAssetAndEntersTheMode) {
    HeroCtrl& h = buildHero();
    EXPECT_FALSE(HeroCtrlAccess::swap(h, nullptr, BaseState::Fly, true));
    EXPECT_EQ(h.baseState, BaseState::Base);
    EXPECT_EQ(animator().controller, baseC);

    EXPECT_TRUE(HeroCtrlAccess::swap(h, flyC, BaseState::Fly, true));
    EXPECT_EQ(h.baseState, BaseState::Fly);
    EXPECT_EQ(animator().controller, flyC);
    // No frame has run since the swap, so the new controller must already be in its starting
    // state.
    EXPECT_EQ(stateName(), "Fly.Hover");

    EXPECT_TRUE(HeroCtrlAccess::swap(h, baseC, BaseState::Base, false));
    EXPECT_EQ(h.baseState, BaseState::Base);
    EXPECT_EQ(stateName(), "MoveTree.Move");
}

TEST_F(HeroFrameTest, ReactivationKeepsTheModeAndLiftsLockouts) {
    HeroCtrl& h = buildHero();
    h.baseState = BaseState::Combat;
    // A marker: set-up writes (0, 2, 0), so finding (1, 1, 1) later shows that it ran just once.
    h.liftVector = {1, 1, 1};
    // Set by hand after set-up, as a routine in progress would leave it. Reactivation has to
    // restore it, unlike a value that was already false at set-up.
    h.canWallRun = false;
    HeroCtrlAccess::canDrawHolster(h) = false;
    HeroCtrlAccess::canNextWeapon(h) = false;
    HeroCtrlAccess::isDoubleTap(h) = true;
    HeroCtrlAccess::is2Left(h) = true;
    hero().setActive(false);
    run(0.5f);
    hero().setActive(true);
    step();
    EXPECT_EQ(h.baseState, BaseState::Combat);
    EXPECT_EQ(h.liftVector, Vec3(1, 1, 1)); // set-up did not run again
    EXPECT_TRUE(h.canWallRun);
    EXPECT_TRUE(HeroCtrlAccess::canDrawHolster(h));
    EXPECT_TRUE(HeroCtrlAccess::canNextWeapon(h));
    EXPECT_FALSE(HeroCtrlAccess::is2Left(h));
}

// Counterpart to the reactivation test: only deactivating the whole object clears lockouts, not
// disabling the component.
TEST_F(HeroFrameTest, DisablingTheComponentAloneKeepsItsLockouts) {
    HeroCtrl& h = buildHero();
    HeroCtrlAccess::canDrawHolster(h) = false;
    h.setEnabled(false);
    step();
    h.setEnabled(true);
    step();
    EXPECT_FALSE(HeroCtrlAccess::canDrawHolster(h)); // its routine, had one run, would still be running
}

TEST_F(HeroFrameTest, ReactivationKeepsADesignerWhoSwitchedWallRunningOff) {
    // Set before the first frame, so set-up sees false as the configured value, and lifting
    // lockouts must return to that and not to true.
    HeroCtrl& h = buildHero({.configure = [](HeroCtrl& c) { c.canWallRun = false; }});
    hero().setActive(false);
    step();
    hero().setActive(true);
    step();
    EXPECT_FALSE(h.canWallRun);
}

// What the handlers test: the qualified name, the tag, and a normalized time
// that keeps growing while a looping state repeats.
TEST_F(HeroFrameTest, TheStateSnapshotNamesGroupAndStateAndKeepsCounting) {
    buildHero();
    run(1.5f);
    const host::AnimatorStateInfo st = animator().currentState(0);
    EXPECT_EQ(st.name, "MoveTree.Move");
    EXPECT_EQ(st.tag, "MoveTree");
    EXPECT_GT(st.normalizedTime, 1.5f); // 1.5 s at playback 1.2 of a 1 s loop
    EXPECT_FALSE(animator().inTransition(0));
    press(Key::X);
    step();
    // While a blend is under way, layer 0 still reports the state being left, so handlers that
    // test the name keep seeing it until the blend ends.
    EXPECT_TRUE(animator().inTransition(0));
    EXPECT_EQ(animator().currentState(0).name, "MoveTree.Move");
}
