// Bone keys of animator states posing the skeleton: sampled over the state's
// normalized time, blended by cross-fades and layer weights, read from content.
#include "controller_builders.h"
#include "engine/animation/controller_loader.h"
#include "engine/content/content_error.h"
#include "engine/content/json.h"
#include "host/animation.h"
#include "support/world_fixture.h"

#include <string>
#include <utility>

using namespace anim_test;
using host::Quat;
using host::Vec3;

namespace {

// These index the pose that bonePose() returns, while the curves name the same bones by string:
// "thigh_l" must land at 8, "calf_l" at 9 and "head" at 3. If the skeleton's bone order changes,
// these must follow, or the checks read another bone.
constexpr int kThighL = 8, kCalfL = 9, kHead = 3;

// The length of 1 makes normalized time run like seconds, so a step of 0.1 s moves the state by
// 0.1.
host::AnimatorState posed(std::string name, bool loop, std::vector<host::AnimatorBoneCurve> bones) {
    host::AnimatorState s = state(std::move(name), 1, loop);
    s.bones = std::move(bones);
    return s;
}

float angleBetween(Quat a, Quat b) { return host::angle(a, b); }

::testing::AssertionResult turnedBy(Quat got, Vec3 euler) {
    // The two turns are compared by the angle between them in degrees, not by Euler numbers, since
    // different Euler triples can describe one rotation. The 0.05 leaves room for float rounding
    // in blends.
    const float off = angleBetween(got, Quat::euler(euler));
    if (off < 0.05f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "off by " << off << " degrees from " << euler.x << ", " << euler.y << ", " << euler.z;
}

const host::AnimatorBoneCurve kSwing{"thigh_l", {{0.25f, {40, 0, 0}}, {0.75f, {-40, 0, 0}}}};

} // namespace

TEST(BonePose, AKeyTurnsItsBoneAtItsNormalizedTimeAndLoopsWithTheState) {
    // Between the keys the turn is linear, so 0.5 lies halfway from 40 to -40, and 2.5 wraps to
    // the same spot. At 0.125 a loop is 0.375 past the key at 0.75 in a gap of 0.5, three quarters
    // of the way from -40 to 40, hence 20. A state that doesn't loop holds its first key before
    // 0.25 and its last after 0.75.
    struct Case {
        bool loop;
        float time;
        float degrees;
    } cases[] = {
        {true, 0.25f, 40},
        {true, 0.5f, 0},
        {true, 0.75f, -40},
        {true, 2.5f, 0},
        // A loop runs from the last key back round to the first.
        {true, 1.0f, 0},
        {true, 0.125f, 20},
        {false, 0.1f, 40},
        {false, 3, -40},
    };
    for (const Case& c : cases) {
        host::AnimatorController rig("rig", {{}, {layer({posed("S", c.loop, {kSwing}), state("Rest")})}});
        host::Animator a;
        a.setController(&rig);
        // The third argument is the normalized time to start at. The pose is read straight after
        // it, so no world or update is needed.
        a.play("S", 0, c.time);
        const auto pose = a.bonePose();
        EXPECT_TRUE(turnedBy(pose[kThighL], {c.degrees, 0, 0})) << "loop " << c.loop << " at " << c.time;
        EXPECT_TRUE(turnedBy(pose[kCalfL], {})) << "an unkeyed bone keeps its rest pose";
        // Switching to a state without curves must bring the thigh back to no turn; the swing may
        // not linger.
        a.play("Rest");
        EXPECT_TRUE(turnedBy(a.bonePose()[kThighL], {}));
    }
}

TEST(BonePose, APoseScaleParameterScalesTheTurnsByItsSizeUpToOne) {
    host::AnimatorState s = posed("S", true, {kSwing});
    s.poseScale = "Speed";
    host::AnimatorController rig("rig", {{param("Speed", AnimatorParameterType::Float)}, {layer({s})}});
    host::Animator a;
    a.setController(&rig);
    a.play("S", 0, 0.25f);
    // The state stays at the 40 degree key because nothing updates the animator, so the parameter
    // alone changes the result: -0.5 counts by its size and gives 20, and 3 is held to 1 and gives
    // 40.
    for (const auto& [speed, degrees] : {std::pair{0.0f, 0.0f}, {-0.5f, 20.0f}, {3.0f, 40.0f}}) {
        a.setFloat("Speed", speed);
        EXPECT_TRUE(turnedBy(a.bonePose()[kThighL], {degrees, 0, 0})) << "speed " << speed;
    }
}

struct BonePoseWorld : testing_support::WorldTest {
    // At 10 frames a second one step is 0.1 s, which the step counts in the tests below rely on.
    BonePoseWorld() { world().time().setTargetFrameRate(10); }
};

TEST_F(BonePoseWorld, TheAnimatorWritesTheKeyedTurnOverTheBonesRestPose) {
    host::AnimatorController rig("rig", {{}, {layer({posed("S", true, {kSwing})})}});
    host::GameObject& hero = world().createObject("hero");
    host::GameObject& pelvis = world().createObject("pelvis", &hero.transform());
    host::GameObject& thigh = world().createObject("thigh_l", &pelvis.transform());
    // A rest turn about another axis than the key's makes the order of the two rotations show in
    // the result.
    const Quat rest = Quat::euler(0, 90, 0);
    thigh.transform().setLocalRotation(rest);
    auto* a = hero.addComponent<host::Animator>();
    a->setController(&rig);
    // The first update takes the state from 0 to 0.1; two more reach 0.3.
    step(3);
    EXPECT_NEAR(a->currentState(0).normalizedTime, 0.3f, 1e-4f);
    // At 0.3 the swing is a tenth of the way from the key at 0.25 to the one at 0.75, so 40 - 8 =
    // 32. The rest rotation stands on the left, so the key turns the bone in its own rested frame.
    EXPECT_LT(angleBetween(thigh.transform().localRotation(), rest * Quat::euler(32, 0, 0)), 0.05f);
}

TEST_F(BonePoseWorld, ACrossFadeBlendsTheTwoStatesAndALayerLaysItsPoseOverByItsWeight) {
    // A single key holds its turn for the whole cycle, so the angles below depend on the blend
    // weights and not on how far the states have run.
    const host::AnimatorState a = posed("A", true, {{"thigh_l", {{0, {40, 0, 0}}}}});
    const host::AnimatorState b =
        posed("B", true, {{"thigh_l", {{0, {-40, 0, 0}}}}, {"calf_l", {{0, {60, 0, 0}}}}});
    host::AnimatorTransition go = transition("A", "B", {{"Go", AnimatorConditionMode::If, 0}});
    go.duration = 0.4f;
    host::AnimatorLayer nod = layer({posed("Nod", true, {{"head", {{0, {0, 80, 0}}}}})});
    nod.weight = 0.5f;
    host::AnimatorController rig("rig",
                                 {{param("Go", AnimatorParameterType::Trigger)}, {layer({a, b}, {go}), nod}});
    host::GameObject& hero = world().createObject("hero");
    auto* animator = hero.addComponent<host::Animator>();
    animator->setController(&rig);
    step();
    EXPECT_TRUE(turnedBy(animator->bonePose()[kThighL], {40, 0, 0}));
    EXPECT_TRUE(turnedBy(animator->bonePose()[kHead], {0, 40, 0}));
    animator->setTrigger("Go");
    step(3); // the fade starts, then runs 0.2 s of its 0.4 s
    ASSERT_TRUE(animator->inTransition(0));
    // Halfway through the fade, 40 and -40 cancel out. The calf is keyed in B alone, so it blends
    // from its rest pose and reaches 30 of its 60 degrees.
    EXPECT_TRUE(turnedBy(animator->bonePose()[kThighL], {0, 0, 0}));
    EXPECT_TRUE(turnedBy(animator->bonePose()[kCalfL], {30, 0, 0}));
    step(3);
    EXPECT_TRUE(turnedBy(animator->bonePose()[kThighL], {-40, 0, 0}));
    EXPECT_TRUE(turnedBy(animator->bonePose()[kCalfL], {60, 0, 0}));
    // No step follows, so the new weight must count in the next bonePose() call.
    animator->setLayerWeight(1, 0);
    EXPECT_TRUE(turnedBy(animator->bonePose()[kHead], {}));
}

TEST(BonePoseLoader, ReadsPosesIntoBoneCurvesAndRefusesBadOnes) {
    auto load = [](const std::string& poses) {
        host::Assets assets;
        const auto v = engine::json::parse(R"({"name": "c", "layers": [{"states": [{"name": "A",
            "poses": )" + poses + "}]}]}");
        engine::addAnimatorController(assets, "c", v, "assets.json");
        // The curves are returned as a copy, because the assets that own the controller end with
        // this call.
        return assets.find<host::AnimatorController>("c")->layers()[0].states[0].bones;
    };
    // Poses are listed by time but come back as one curve per bone, in the order the bones are
    // first named: two keys for the thigh, one for the head.
    const auto curves = load(R"([{"time": 0, "bones": {"thigh_l": [10, 0, 0], "head": [0, 5, 0]}},
                                 {"time": 0.5, "bones": {"thigh_l": [-10, 0, 0]}}])");
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].bone, "thigh_l");
    ASSERT_EQ(curves[0].keys.size(), 2u);
    EXPECT_EQ(curves[0].keys[1].time, 0.5f);
    EXPECT_EQ(curves[0].keys[1].rotation, (Vec3{-10, 0, 0}));
    EXPECT_EQ(curves[1].bone, "head");

    // The error is a part of the message. The first case also pins the position, which is that of
    // the bone's value, not of its name.
    struct Case {
        const char* poses;
        const char* error;
    } cases[] = {
        {R"([{"time": 0, "bones": {"thigh": [0, 0, 0]}}])", "assets.json:2:54: no skeleton bone \"thigh\""},
        {R"([{"time": 0, "bones": {"head": [0, 0]}}])", "a bone rotation is three numbers"},
        {R"([{"time": 0, "bones": {"head": [0, "a", 0]}}])", "a bone rotation"},
        {R"([{"time": 1.5, "bones": {}}])", "a pose time is a normalized time from 0 to 1"},
        {R"([{"time": 0.5, "bones": {}}, {"time": 0.2, "bones": {}}])", "poses go in order of time"},
        {R"([{"time": 0, "bones": {"head": [0, 0, 0]}}, {"time": 0, "bones": {"head": [1, 0, 0]}}])",
         "\"head\" is named twice at one time"},
        {R"([{"bones": {}}])", "missing \"time\""},
        {R"([{"time": 0, "bones": {}, "ease": 1}])", "\"ease\""},
    };
    for (const Case& c : cases) {
        try {
            load(c.poses);
            ADD_FAILURE() << "accepted " << c.poses;
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(BonePose, AControllerBuiltInCodeRefusesAnUnknownBone) {
    // With no source text to point into, the constructor reports the bone as std::invalid_argument
    // rather than a ContentError.
    EXPECT_THROW(host::AnimatorController("rig", {{}, {layer({posed("S", true, {{"tail", {{0, {}}}}})})}}),
                 std::invalid_argument);
}
