/*
 * Exercises the animator's state machine: how time advances, when transitions fire, how parameters
 * and triggers behave, and what play, a controller swap or a template copy resets. Tests build
 * small controllers in code, attach them to a new object through the fixture, change parameters
 * and step the world before reading the state back. Frame counts assume 60 a second and states of
 * one second unless a test gives another length, so 15 frames are a normalized time of 0.25.
 */
#include "controller_builders.h"
#include "host/animation.h"
#include "support/world_fixture.h"

#include <cmath>

using namespace anim_test;
using host::AnimatorParameterType;
using T = AnimatorParameterType;
using M = AnimatorConditionMode;

namespace {

struct AnimatorTest : testing_support::WorldTest {
    // Every call makes a new object, so one test can run several animators side by side.
    host::Animator* animator(const host::AnimatorController& c) {
        auto* a = world().createObject("hero").addComponent<host::Animator>();
        a->setController(&c);
        return a;
    }
    // During a cross-fade this is still the state being left; the one being entered is read
    // through nextState.
    std::string current(host::Animator* a, int layer = 0) { return a->currentState(layer).name; }
};

} // namespace

TEST_F(AnimatorTest, NormalizedTimeFollowsLengthAndBothSpeeds) {
    auto slow = state("Slow", 2, true);
    // The state's speed multiplies the animator's: 2 * 0.5 over a length of 2 s gives 0.5 after
    // one second. At animator speed 2 the next second adds 2 * 2 / 2 = 2, making 2.5.
    slow.speed = 2;
    host::AnimatorController c("c", {{}, {layer({slow})}});
    auto* a = animator(c);
    a->speed = 0.5f;
    step(60);
    EXPECT_NEAR(a->currentState(0).normalizedTime, 0.5f, 1e-4);
    a->speed = 2;
    step(60);
    // A looping state keeps counting its play-throughs.
    EXPECT_NEAR(a->currentState(0).normalizedTime, 2.5f, 1e-4);
}

TEST_F(AnimatorTest, ConditionsFireTransitionsByTypeAndMode) {
    // Each parameter starts where its condition does not hold.
    struct Case {
        T type;
        M mode;
        float threshold;
        float initial;
        float value;
        bool fires;
    } cases[] = {
        {T::Float, M::Greater, 0.5f, 0, 0.6f, true},
        {T::Float, M::Greater, 0.5f, 0, 0.5f, false},
        {T::Float, M::Less, 0.5f, 1, 0.4f, true},
        {T::Float, M::Less, 0.5f, 1, 0.5f, false},
        {T::Int, M::Equals, 3, 0, 3, true},
        {T::Int, M::Equals, 3, 0, 2, false},
        {T::Int, M::NotEqual, 3, 3, 2, true},
        {T::Int, M::Greater, 3, 0, 4, true},
        {T::Int, M::Less, 3, 5, 3, false},
        {T::Bool, M::If, 0, 0, 1, true},
        {T::Bool, M::If, 0, 0, 0, false},
        {T::Bool, M::IfNot, 0, 1, 0, true},
    };
    for (const Case& k : cases) {
        host::AnimatorController c(
            "c", {{param("p", k.type, k.initial)},
                  {layer({state("A"), state("B")}, {transition("A", "B", {{"p", k.mode, k.threshold}})})}});
        auto* a = animator(c);
        // A first step with the initial value proves that the state stays in "A" on its own, so a
        // later change must come from the new value.
        step();
        ASSERT_EQ(current(a), "A");
        // The setter has to match the parameter's type, because a mistyped one has no effect.
        if (k.type == T::Float) a->setFloat("p", k.value);
        if (k.type == T::Int) a->setInteger("p", static_cast<int>(k.value));
        if (k.type == T::Bool) a->setBool("p", k.value != 0);
        step();
        EXPECT_EQ(current(a), k.fires ? "B" : "A")
            << static_cast<int>(k.type) << " " << static_cast<int>(k.mode) << " " << k.value;
    }
}

TEST_F(AnimatorTest, ExitTimeWaitsForItsPointAndRecursEveryLoop) {
    auto once = transition("A", "B");
    once.exitTime = 0.5f;
    host::AnimatorController oneShot("c", {{}, {layer({state("A", 1, false), state("B")}, {once})}});
    auto* a = animator(oneShot);
    // 0.5 of a one-second state is frame 30, so frame 29 must still be in "A". No condition is
    // attached; the time alone fires the transition.
    step(29);
    EXPECT_EQ(current(a), "A");
    step();
    EXPECT_EQ(current(a), "B");

    auto looped = transition("A", "B", {{"go", M::If}});
    // With a condition as well, the flag counts only as the time crosses the exit point. Raised
    // after 0.25, it has to wait for the next loop, at 1.25.
    looped.exitTime = 0.25f;
    host::AnimatorController loop(
        "c", {{param("go", T::Bool)}, {layer({state("A", 1, true), state("B")}, {looped})}});
    auto* b = animator(loop);
    step(30); // past 0.25 with the flag down
    b->setBool("go", true);
    step(30); // 0.5 .. 1.0: no exit point here
    EXPECT_EQ(current(b), "A");
    // Frame 75 reaches 1.25, and these steps end at frame 76, leaving one to spare.
    step(16); // crosses 1.25
    EXPECT_EQ(current(b), "B");
}

TEST_F(AnimatorTest, CrossFadeReportsBothStatesUntilItEnds) {
    auto fade = transition("A", "B", {{"go", M::If}});
    fade.duration = 0.25f;
    host::AnimatorController c(
        "c", {{param("go", T::Bool)}, {layer({state("A"), state("B", 1, true, "Tagged")}, {fade})}});
    auto* a = animator(c);
    EXPECT_FALSE(a->inTransition(0));
    a->setBool("go", true);
    // This step only starts the fade. The 0.25 s then take the 15 frames stepped below.
    step();
    EXPECT_TRUE(a->inTransition(0));
    EXPECT_EQ(current(a), "A");
    EXPECT_EQ(a->nextState(0).name, "B");
    EXPECT_TRUE(a->nextState(0).isTag("Tagged"));
    step(15);
    EXPECT_FALSE(a->inTransition(0));
    EXPECT_EQ(current(a), "B");
    EXPECT_TRUE(a->currentState(0).isTag("Tagged"));
    // The entered state's time runs from the start of the fade, not from its end, so it already
    // stands at 15 frames.
    EXPECT_NEAR(a->currentState(0).normalizedTime, 15.0f / 60.0f, 1e-4);
    EXPECT_EQ(a->nextState(0).name, "");
}

TEST_F(AnimatorTest, TriggersStayRaisedUntilATransitionConsumesThem) {
    host::AnimatorController c("c", {{param("hit", T::Trigger), param("ready", T::Bool)},
                                     {layer({state("Idle"), state("Hurt")},
                                            {transition("Idle", "Hurt", {{"hit", M::If}, {"ready", M::If}}),
                                             transition("Hurt", "Idle", {{"hit", M::If}})})}});
    auto* a = animator(c);
    a->setTrigger("hit");
    // "hit" is up but "ready" is not, so the transition is held back and the trigger must survive
    // all three frames.
    step(3);
    EXPECT_EQ(current(a), "Idle");
    EXPECT_TRUE(a->getBool("hit"));
    a->setBool("ready", true);
    step();
    EXPECT_EQ(current(a), "Hurt");
    EXPECT_FALSE(a->getBool("hit"));
    // "Hurt" leaves on the same trigger, so it would return to "Idle" here if the first transition
    // had not used the trigger up.
    step(3); // the same trigger cannot carry the state back
    EXPECT_EQ(current(a), "Hurt");
    a->setTrigger("hit");
    // Lowering the trigger before the next frame takes the request back, and the transition never
    // sees it.
    a->resetTrigger("hit");
    step();
    EXPECT_EQ(current(a), "Hurt");
}

TEST_F(AnimatorTest, AnyStateTransitionsRestartOnlyWhenAllowed) {
    // An empty source name makes the transition apply from any state. "falling" starts true, so
    // both layers fire in the first frame.
    auto toFall = transition("", "Fall", {{"falling", M::If}});
    auto toFlinch = transition("", "Flinch", {{"falling", M::If}});
    toFlinch.toSelf = true;
    host::AnimatorController c(
        "c", {{param("falling", T::Bool, 1)},
              {layer({state("Run"), state("Fall")}, {toFall}), layer({state("Flinch")}, {toFlinch})}});
    auto* a = animator(c);
    step(10);
    EXPECT_EQ(current(a), "Fall");
    // "Fall" is entered in frame 1 and not entered again, so the other nine frames count. "Flinch"
    // may transition to itself and restarts every frame, which keeps it at 0.
    EXPECT_NEAR(a->currentState(0).normalizedTime, 9.0f / 60.0f, 1e-4);
    EXPECT_NEAR(a->currentState(1).normalizedTime, 0.0f, 1e-6);
}

TEST_F(AnimatorTest, MissingOrMistypedNamesHaveNoEffect) {
    host::AnimatorController c("c", {{param("f", T::Float, 2), param("b", T::Bool)}, {layer({state("A")})}});
    auto* a = animator(c);
    // A name that does not exist and a setter of the wrong type are treated alike: the call is
    // dropped and the stored value stays, even where a conversion would be possible, such as 7
    // into a float.
    a->setFloat("nope", 1);
    a->setBool("f", true);
    a->setInteger("f", 7);
    a->setFloat("b", 1);
    a->setTrigger("b");
    EXPECT_FLOAT_EQ(a->getFloat("f"), 2.0f);
    EXPECT_FALSE(a->getBool("b"));
    EXPECT_FLOAT_EQ(a->getFloat("nope"), 0.0f);
    EXPECT_FALSE(a->hasParameter("nope"));
    EXPECT_TRUE(a->hasParameter("f"));

    // Without a controller the animator still has to accept calls and a world step, answering with
    // no layers and empty names.
    auto* bare = world().createObject("bare").addComponent<host::Animator>();
    bare->setFloat("f", 1);
    EXPECT_EQ(bare->layerCount(), 0);
    EXPECT_EQ(bare->currentState(0).name, "");
    step();
    // Layer numbers past the end or below zero are answered with an empty state or false.
    EXPECT_EQ(a->currentState(3).name, "");
    EXPECT_FALSE(a->inTransition(-1));
}

TEST_F(AnimatorTest, EachBadNameWarnsOnceUntilTheAssetChanges) {
    host::AnimatorController ground("ground",
                                    {{param("Forward", T::Float), param("Hit", T::Trigger)},
                                     {layer({state("Move.Walk", 1, true, "Move"), state("Idle")})}});
    host::AnimatorController air("air",
                                 {{param("Lift", T::Float)}, {layer({state("Fall", 1, true, "Air")})}});
    auto* a = world().createObject("Player").addComponent<host::Animator>();
    a->setController(&ground);
    // Three writes and one read of the same wrong name must leave a single warning, so getters and
    // setters share the record of names already reported.
    for (int i = 0; i < 3; ++i)
        a->setFloat("Forwad", 1);
    a->getFloat("Forwad");
    // The parameter exists as a float, but the warning is per type: it says there is no bool of
    // that name.
    a->setBool("Forward", true);
    // The info taken here also warns about names, which is why the misspelt state and tag show up
    // in the log below.
    const host::AnimatorStateInfo st = a->currentState(0);
    EXPECT_FALSE(st.isName("Move.Wlak"));
    EXPECT_FALSE(st.isName("Walk")); // a state test takes the qualified name only
    EXPECT_FALSE(st.isTag("Mvoe"));
    // Silent: a state or tag of the asset that is not the current one, a probe, a trigger read as a flag.
    EXPECT_FALSE(st.isName("Idle"));
    EXPECT_FALSE(a->hasParameter("Forwad"));
    EXPECT_FALSE(a->getBool("Hit"));
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"animator on Player: no float parameter \"Forwad\"",
                                                    "animator on Player: no bool parameter \"Forward\"",
                                                    "animator on Player: no state \"Move.Wlak\"",
                                                    "animator on Player: no state \"Walk\"",
                                                    "animator on Player: no state tag \"Mvoe\""}));
    for (const auto& e : log().entries())
        EXPECT_EQ(e.level, host::LogLevel::Warning);

    // The new asset starts a new set; names of the asset it replaced are
    // probes of code written for both, not misspellings.
    log().clear();
    a->setController(&air);
    // Reported a second time, because the swap cleared the record and neither asset has this name.
    // "Forward" on the next line stays silent, as the replaced asset had it.
    a->setFloat("Forwad", 1);
    a->setFloat("Forward", 1);
    EXPECT_FALSE(a->currentState(0).isTag("Move"));
    a->setBool("Lift", true);
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"animator on Player: no float parameter \"Forwad\"",
                                                    "animator on Player: no bool parameter \"Lift\""}));
}

TEST_F(AnimatorTest, DampedFloatApproachesExponentially) {
    host::AnimatorController c("c", {{param("x", T::Float)}, {layer({state("A")})}});
    auto* a = animator(c);
    // The last two arguments are damping time and elapsed time. Each call closes 1 - exp(-elapsed
    // / damping) of the gap, here about 0.632, so ten calls leave exp(-10) of it.
    a->setFloat("x", 1, 0.1f, 0.1f);
    EXPECT_NEAR(a->getFloat("x"), 1 - std::exp(-1.0f), 1e-5);
    for (int i = 0; i < 9; ++i)
        a->setFloat("x", 1, 0.1f, 0.1f);
    EXPECT_NEAR(a->getFloat("x"), 1 - std::exp(-10.0f), 1e-5);
    // No elapsed time means no movement, whatever the target.
    a->setFloat("x", -1, 0.1f, 0);
    EXPECT_NEAR(a->getFloat("x"), 1 - std::exp(-10.0f), 1e-5);
    // No damping time means a jump straight to the target.
    a->setFloat("x", -1, 0, 0.02f);
    EXPECT_FLOAT_EQ(a->getFloat("x"), -1.0f);
}

TEST_F(AnimatorTest, PlayJumpsByQualifiedOrShortName) {
    // "go" starts at 1, so the first step is already inside this one-second fade, which play must
    // then cut short.
    auto fade = transition("Idle", "Combo.Punch1", {{"go", M::If}});
    fade.duration = 1;
    host::AnimatorController c("c",
                               {{param("go", T::Bool, 1)},
                                {layer({state("Idle"), state("Combo.Punch1"), state("Combo.Punch2")}, {fade}),
                                 layer({state("Wave"), state("Punch2")})}});
    auto* a = animator(c);
    step();
    ASSERT_TRUE(a->inTransition(0));
    // "Punch2" fits a state in both layers: by its short name in layer 0 and its full name in
    // layer 1. Layer -1 settles on layer 0 and leaves layer 1 in "Wave".
    a->play("Punch2", -1, 0.25f);
    EXPECT_FALSE(a->inTransition(0));
    EXPECT_EQ(current(a), "Combo.Punch2");
    EXPECT_FLOAT_EQ(a->currentState(0).normalizedTime, 0.25f);
    EXPECT_EQ(current(a, 1), "Wave");
    a->play("Punch2", 1);
    EXPECT_EQ(current(a, 1), "Punch2");
    a->play("Combo.Punch1");
    EXPECT_EQ(current(a), "Combo.Punch1");
    log().clear();
    a->play("Kick");
    // Repeated on purpose: an unknown state leaves the current one playing and is warned about
    // once, not per call.
    a->play("Kick");
    EXPECT_EQ(current(a), "Combo.Punch1");
    ASSERT_EQ(log().entries().size(), 1u);
    EXPECT_EQ(log().entries()[0].level, host::LogLevel::Warning);
}

TEST_F(AnimatorTest, SwappingTheAssetRestartsWithItsDefaults) {
    host::AnimatorController ground("ground", {{param("Speed", T::Float, 1)}, {layer({state("Walk")})}});
    auto climbLayer = layer({state("Hang"), state("Climb")});
    // Without this the layer would start in "Hang", its first state, as the other layers here do.
    climbLayer.defaultState = "Climb";
    host::AnimatorController climb("climb",
                                   {{param("Grip", T::Int, 4)}, {climbLayer, layer({state("Arms")})}});
    auto* a = animator(ground);
    // Set away from its default of 1 so that the return to this asset at the end can show the
    // value was not kept.
    a->setFloat("Speed", 3);
    step(10);
    a->setController(&climb);
    EXPECT_EQ(a->layerCount(), 2);
    EXPECT_EQ(current(a), "Climb");
    EXPECT_FLOAT_EQ(a->currentState(0).normalizedTime, 0.0f);
    EXPECT_EQ(a->getInteger("Grip"), 4);
    // The new asset has no "Speed", so the call must neither add the parameter nor carry over to
    // the old asset.
    a->setFloat("Speed", 5);
    EXPECT_FALSE(a->hasParameter("Speed"));
    // Assigning the field directly, as scene loading does, is followed as well.
    a->controller = &ground;
    // No step lies between the assignment and this read, so the animator must notice the changed
    // field by itself when asked.
    EXPECT_FLOAT_EQ(a->getFloat("Speed"), 1.0f);
    EXPECT_EQ(current(a), "Walk");
}

TEST_F(AnimatorTest, LayerWeightsStartFromTheAssetAndClamp) {
    auto feet = layer({state("Still")});
    feet.weight = 0.25f;
    host::AnimatorController c("c", {{}, {layer({state("A")}), feet}});
    auto* a = animator(c);
    EXPECT_FLOAT_EQ(a->layerWeight(1), 0.25f);
    a->setLayerWeight(1, 1.5f);
    EXPECT_FLOAT_EQ(a->layerWeight(1), 1.0f);
    a->setLayerWeight(1, -0.5f);
    EXPECT_FLOAT_EQ(a->layerWeight(1), 0.0f);
    // There is no layer 5: the write is dropped and the weight reads as 0.
    a->setLayerWeight(5, 1);
    EXPECT_FLOAT_EQ(a->layerWeight(5), 0.0f);
}

TEST_F(AnimatorTest, ATemplateCopyKeepsTheDesignButStartsAfresh) {
    host::AnimatorController c("c", {{param("x", T::Float, 1)}, {layer({state("A"), state("B")})}});
    auto* a = animator(c);
    a->speed = 2;
    a->applyRootMotion = true;
    // The state, the parameter and the time played are changed so that they differ from the
    // defaults; the copy must show none of them, only the controller, speed and root motion
    // setting.
    a->play("B");
    a->setFloat("x", 5);
    step(6);
    auto* copy = world().instantiate(a->gameObject()).getComponent<host::Animator>();
    EXPECT_EQ(copy->controller, &c);
    EXPECT_FLOAT_EQ(copy->speed, 2.0f);
    EXPECT_TRUE(copy->applyRootMotion);
    EXPECT_EQ(current(copy), "A");
    EXPECT_FLOAT_EQ(copy->currentState(0).normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(copy->getFloat("x"), 1.0f);
}
