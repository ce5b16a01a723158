/*
 * Runs an animator inside a stepped world and checks what it does to its object: root motion, the
 * move and IK hooks, freezing, and building from a scene text. The fixture gives a hero the walker
 * controller, and tests add a probe component when they need to see a hook being called. Expected
 * distances rest on 60 frames a second, so step(60) is one second and one frame of the default
 * walk moves 2/60 of a unit.
 */
#include "controller_builders.h"
#include "engine/engine.h"
#include "host/animation.h"
#include "host/clip_animation.h"
#include "host/line.h"
#include "support/world_fixture.h"

#include <vector>

using namespace anim_test;
using T = host::AnimatorParameterType;

namespace {

// Takes the root motion and records what each hook saw.
class MoveTaker : public host::Component {
public:
    std::vector<host::Vec3> seen;
    void onAnimatorMove() override { seen.push_back(getComponent<host::Animator>()->deltaPosition()); }
};

class IKProbe : public host::Component {
public:
    std::vector<int> layers;
    // Switched off in mid-test to show that goals from the previous frame do not linger.
    bool placeFeet = true;
    void onAnimatorIK(int layer) override {
        layers.push_back(layer);
        auto* a = getComponent<host::Animator>();
        if (layer != 1 || !placeFeet) return;
        a->setIKPosition(host::AvatarIKGoal::LeftFoot, {1, 2, 3});
        a->setIKPositionWeight(host::AvatarIKGoal::LeftFoot, a->layerWeight(1));
        // Lowers the body relative to what the animator reports, which works only because the body
        // position starts afresh each frame; otherwise the drop would add up to 1 after two
        // frames.
        a->setBodyPosition(a->bodyPosition() - host::Vec3{0, 0.5f, 0});
        a->setLookAtPosition({0, 0, 22});
        a->setLookAtWeight(1, 0.5f, 0.7f, 0, 0.5f);
    }
};

// Walk moves two units a second along local z times "Forward", and turns 90 degrees a second times
// "Turn". Hop has no scales and rises one unit a second for its half second. The two extra layers
// are flagged for the IK pass; layer 0 is not.
host::AnimatorController walker() {
    auto walk = state("Walk", 1, true);
    walk.rootMotion.velocity = {0, 0, 2};
    walk.rootMotion.velocityScale = "Forward";
    walk.rootMotion.turnRate = 90;
    walk.rootMotion.turnScale = "Turn";
    auto hop = state("Hop", 0.5f, false);
    hop.rootMotion.velocity = {0, 1, 0};
    return host::AnimatorController(
        "walker", {{param("Forward", T::Float, 1), param("Turn", T::Float, 0)},
                   {layer({walk, hop}), layer({state("Feet")}, {}, true), layer({state("Aim")}, {}, true)}});
}

struct AnimationSystemTest : testing_support::WorldTest {
    host::AnimatorController controller = walker();
    host::GameObject& hero = world().createObject("hero");
    // Members are initialised in the order they are declared, so controller and hero must stay
    // above this one, which uses both.
    host::Animator* a = [&] {
        auto* x = hero.addComponent<host::Animator>();
        x->setController(&controller);
        return x;
    }();
};

bool near(host::Vec3 p, host::Vec3 q) { return host::distance(p, q) < 1e-3f; }

} // namespace

TRIFORM_COMPONENT(MoveTaker)
TRIFORM_COMPONENT(IKProbe)

TEST_F(AnimationSystemTest, DefaultRootMotionMovesAndTurnsAlongTheObjectsAxes) {
    a->applyRootMotion = true;
    // A yaw of 90 degrees points local z along world x, so one second at 2 * 0.5 units a second
    // ends at x = 1.
    hero.transform().setEulerAngles({0, 90, 0});
    a->setFloat("Forward", 0.5f);
    step(60);
    EXPECT_TRUE(near(hero.transform().position(), {1, 0, 0})) << hero.transform().position().x;
    EXPECT_NEAR(a->deltaPosition().x, 1.0f / 60.0f, 1e-5);

    // With "Forward" at 0 only the turn is left: 90 degrees in one second takes the yaw from 90 to
    // 180 without moving the object.
    a->setFloat("Turn", 1);
    a->setFloat("Forward", 0);
    step(60);
    EXPECT_NEAR(hero.transform().eulerAngles().y, 180.0f, 1e-2);
    EXPECT_TRUE(near(hero.transform().position(), {1, 0, 0}));
}

TEST_F(AnimationSystemTest, RootMotionIsReportedButNotAppliedWhenSwitchedOff) {
    step(30);
    EXPECT_TRUE(near(hero.transform().position(), {}));
    EXPECT_TRUE(near(a->deltaPosition(), {0, 0, 2.0f / 60.0f}));
}

TEST_F(AnimationSystemTest, AHookTakesTheRootMotionInsteadOfTheDefault) {
    a->applyRootMotion = true;
    auto* taker = hero.addComponent<MoveTaker>();
    step(3);
    EXPECT_TRUE(near(hero.transform().position(), {}));
    ASSERT_EQ(taker->seen.size(), 3u);
    EXPECT_TRUE(near(taker->seen[2], {0, 0, 2.0f / 60.0f}));
    // Once the hook's component is disabled the default takes over again: 30 frames of 2/60 make
    // one unit.
    taker->setEnabled(false);
    step(30);
    EXPECT_TRUE(near(hero.transform().position(), {0, 0, 1}));
}

TEST_F(AnimationSystemTest, AFinishedOneShotStateStopsMoving) {
    a->applyRootMotion = true;
    a->play("Hop");
    step(60);
    // Half a second of hop at one unit a second, then nothing.
    EXPECT_NEAR(hero.transform().position().y, 0.5f, 1e-3);
    // The state's time runs on after its end, to about 2 after one second, although its motion
    // stopped at 1.
    EXPECT_GT(a->currentState(0).normalizedTime, 1.9f);
}

TEST_F(AnimationSystemTest, ADisabledAnimatorOrInactiveObjectFreezes) {
    a->applyRootMotion = true;
    step(30);
    a->setEnabled(false);
    // These 30 frames must leave no trace: time resumes from 0.5, and 15 more frames bring it to
    // 0.75.
    step(30);
    EXPECT_NEAR(a->currentState(0).normalizedTime, 0.5f, 1e-4);
    EXPECT_TRUE(near(hero.transform().position(), {0, 0, 1}));
    a->setEnabled(true);
    step(15);
    EXPECT_NEAR(a->currentState(0).normalizedTime, 0.75f, 1e-4);
    hero.setActive(false);
    step(15);
    EXPECT_NEAR(a->currentState(0).normalizedTime, 0.75f, 1e-4);
}

TEST_F(AnimationSystemTest, TheIKPassRunsPerFlaggedLayerAndIsRecordedThenCleared) {
    auto* probe = hero.addComponent<IKProbe>();
    hero.transform().setPosition({0, 1, 0});
    a->setLayerWeight(1, 0.75f);
    step(2);
    // Two frames, each calling the hook for layers 1 and 2 in that order.
    EXPECT_EQ(probe->layers, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_TRUE(near(a->ikPosition(host::AvatarIKGoal::LeftFoot), {1, 2, 3}));
    EXPECT_FLOAT_EQ(a->ikPositionWeight(host::AvatarIKGoal::LeftFoot), 0.75f);
    EXPECT_FLOAT_EQ(a->ikPositionWeight(host::AvatarIKGoal::RightFoot), 0.0f);
    // The object stands at y = 1 and the probe takes off 0.5.
    EXPECT_TRUE(near(a->bodyPosition(), {0, 0.5f, 0}));
    EXPECT_FLOAT_EQ(a->lookAtWeights().weight, 1.0f);
    EXPECT_FLOAT_EQ(a->lookAtWeights().head, 0.7f);
    // The hook still runs but sets nothing, so the weights must fall back to 0 and the body to the
    // object's own position.
    probe->placeFeet = false;
    step();
    EXPECT_FLOAT_EQ(a->ikPositionWeight(host::AvatarIKGoal::LeftFoot), 0.0f);
    EXPECT_FLOAT_EQ(a->lookAtWeights().weight, 0.0f);
    EXPECT_TRUE(near(a->bodyPosition(), {0, 1, 0}));
}

TEST_F(AnimationSystemTest, ScenesBuildAnimatorsClipsAndLines) {
    // The scene refers to the controller by name, so it has to be among the assets before the
    // load.
    engine().assets().add<host::AnimatorController>("walker", walker().definition());
    load(R"({"name": "t", "objects": [
      {"name": "m", "components": [{"type": "Animator", "controller": "walker", "speed": 2, "applyRootMotion": true},
                                   {"type": "ClipAnimation", "clips": ["walk", "idle"], "clip": "walk"}]},
      {"name": "l", "position": [0, 5, 0], "components": [{"type": "Line", "start": [1, 0, 0], "useWorldSpace": false}]}]})");
    host::GameObject* m = world().find("m");
    ASSERT_NE(m, nullptr);
    auto* anim = m->getComponent<host::Animator>();
    EXPECT_EQ(anim->layerCount(), 3);
    auto* clips = m->getComponent<host::ClipAnimation>();
    EXPECT_TRUE(clips->isPlaying("walk"));
    // Speed 2 doubles the walk to two units in half a second, while the clip component keeps its
    // own time of 0.5.
    step(30);
    EXPECT_TRUE(near(m->transform().position(), {0, 0, 2}));
    EXPECT_NEAR(clips->time(), 0.5f, 1e-4);
    EXPECT_TRUE(clips->play("idle"));
    // A clip not on the component's list is refused, and "idle" goes on playing.
    EXPECT_FALSE(clips->play("roar"));
    EXPECT_TRUE(clips->isPlaying("idle"));
    clips->setEnabled(false);
    step(30);
    EXPECT_FLOAT_EQ(clips->time(), 0.0f);
    clips->stop();
    EXPECT_FALSE(clips->isPlaying());

    auto* line = world().find("l")->getComponent<host::Line>();
    // With useWorldSpace off, the object's position (0, 5, 0) is added to the start (1, 0, 0).
    EXPECT_TRUE(near(line->worldStart(), {1, 5, 0}));
    line->setPositions({0, 0, 0}, {0, 0, 9});
    line->setWidths(0.45f, 0.1f);
    EXPECT_TRUE(near(line->position(1), {0, 0, 9}));
    EXPECT_FLOAT_EQ(line->endWidth, 0.1f);
}
