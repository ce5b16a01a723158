// The intro: the story typed unit by unit into "GamePlay", the cut-scene's
// steps and the growing ray line.
#include "engine/animation/controller_loader.h"
#include "engine/content/json.h"
#include "engine/engine.h"
#include "flow/intro/line_drawer.h"
#include "flow/intro/stop_walking.h"
#include "flow/intro/ui_text_type_writer.h"
#include "flow_fixture.h"
#include "host/animation.h"
#include "host/clip_animation.h"
#include "host/line.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

using flow_testing::GameTest;

namespace {

// The story is pasted into the JSON unescaped, so it must hold no quotes or backslashes. It is the
// Text's own content, which the typewriter takes over and shows again bit by bit.
std::string storyScene(const std::string& story) {
    return R"({"name": "Intro play", "objects": [{"name": "Story", "components": [
        {"type": "Text", "text": ")" +
           story + R"("}, {"type": "AudioSource"}, {"type": "UITextTypeWriter", "C": "step 1"}]}]})";
}

class IntroTest : public GameTest {
protected:
    // The base SetUp has to come first, because world() is used right after it.
    void SetUp() override {
        GameTest::SetUp();
        world().time().setTargetFrameRate(60); // the intro's own rate
    }
    std::string shown() { return object("Story").getComponent<host::Text>()->text; }
    // Counts the plays of the clip named in the scene, so other sounds would not disturb the
    // number.
    int typingSounds() {
        int n = 0;
        for (const auto& p : world().audio().plays())
            n += p.clip == "step 1" ? 1 : 0;
        return n;
    }
    // Steps until the text reaches `length` bytes; the game time then.
    double timeWhenShown(size_t length) {
        // The limit of 2000 frames makes a stalled story fail the caller's check instead of
        // hanging the test.
        for (int i = 0; i < 2000 && shown().size() < length; ++i)
            step();
        return world().time().time();
    }
};

TEST_F(IntroTest, AFortyUnitStoryLeavesForGamePlaySevenSecondsIn) {
    const std::string story = "A ship fell out of the sky over the lion";
    load(storyScene(story));
    EXPECT_EQ(shown(), "A") << "the first unit at once";
    EXPECT_EQ(logTexts().back(), "40");
    // The first unit shows at 0 and the other 39 follow 0.125 s apart: 39 * 0.125 = 4.875. The
    // scene is left 2 s after one further interval, 40 * 0.125 + 2 = 7. One frame of tolerance
    // covers the rounding to whole frames.
    EXPECT_NEAR(timeWhenShown(story.size()), 4.875, 1.0 / 60);
    EXPECT_EQ(shown(), story);
    EXPECT_EQ(typingSounds(), 40);
    const int frames = framesUntilSceneChanges(400);
    EXPECT_EQ(scene(), "GamePlay");
    EXPECT_NEAR(world().time().time(), 7.0, 1.0 / 60) << frames;
}

TEST_F(IntroTest, AnEmptyStoryNeverLeaves) {
    load(storyScene(""));
    EXPECT_EQ(logTexts().back(), "0");
    // 900 frames are 15 s at 60 frames per second, far beyond the 7 s of the forty-unit story; -1
    // means the scene was not replaced.
    EXPECT_EQ(framesUntilSceneChanges(900), -1);
    EXPECT_EQ(scene(), "Intro play");
    EXPECT_EQ(typingSounds(), 0);
}

TEST_F(IntroTest, ACharacterOutsideTheBasicPlaneTakesTwoStepsAndTwoSounds) {
    const std::string face = "\xF0\x9F\x98\x80"; // U+1F600, a surrogate pair
    load(storyScene("a" + face + "b"));
    EXPECT_EQ(logTexts().back(), "4");
    // The log says 4 because the story is counted in UTF-16 units: one for each letter and two for
    // the face. Units fall at 0, 0.125, 0.25 and 0.375 s, and each check lies between two of them.
    // At 0.2 s half of the pair has been typed: its sound has played, but the text still shows "a"
    // until the other half arrives.
    const struct {
        double at;
        std::string shown;
        int sounds;
    } steps[] = {{0.1, "a", 1}, {0.2, "a", 2}, {0.3, "a" + face, 3}, {0.4, "a" + face + "b", 4}};
    for (const auto& s : steps) {
        while (world().time().time() < s.at)
            step();
        EXPECT_EQ(shown(), s.shown) << s.at;
        EXPECT_EQ(typingSounds(), s.sounds) << s.at;
    }
    framesUntilSceneChanges(400);
    EXPECT_NEAR(world().time().time(), 4 * 0.125 + 2, 1.0 / 60);
}

// The cut-scene: walkers, the stop trigger, camera, ship, and the ray line
// from the ship to the walkers, with a story typed beside it.
class CutSceneTest : public IntroTest {
protected:
    void SetUp() override {
        IntroTest::SetUp();
        host::Assets& assets = engine().assets();
        // The controllers must exist before the scene that names them is loaded. Their states have
        // no transitions or events, so every change of state seen in these tests comes from a call
        // made by the cut-scene's own steps.
        engine::addAnimatorController(assets, "intro camera", engine::json::parse(R"({"name": "intro camera",
            "layers": [{"name": "Base", "default": "Still", "states": [{"name": "Still"}, {"name": "camera intro"},
                {"name": "show rays camera"}, {"name": "show Firing space"}]}]})"),
                                      "<test>");
        engine::addAnimatorController(assets, "space ship", engine::json::parse(R"({"name": "space ship",
            "layers": [{"name": "Base", "default": "Away", "states": [{"name": "Away"}, {"name": "ship comming"}]}]})"),
                                      "<test>");
        world().time().setTargetFrameRate(30); // StopWalking must put it back
        // Male starts at z = -10, outside the trigger around the origin, so nothing begins until a
        // test moves him. The LineDrawer starts disabled and waits for drawLine() to switch it on.
        load(R"({"name": "Intro play", "objects": [
            {"name": "Male", "position": [0, 0, -10], "components": [{"type": "ClipAnimation", "clips": ["walk", "idle", "getting affected"], "clip": "walk"},
                {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]},
            {"name": "Lion", "components": [{"type": "ClipAnimation", "clips": ["walk", "idle lion", "roar"], "clip": "walk"}]},
            {"name": "Camera", "components": [{"type": "Animator", "controller": "intro camera"}]},
            {"name": "Ship", "position": [0, 12, 0], "components": [{"type": "Animator", "controller": "space ship"}]},
            {"name": "Ray", "components": [{"type": "Line"},
                {"type": "LineDrawer", "enabled": false, "origin": "Ship", "destination": "Male", "X": 0.2, "y": 0.6}]},
            {"name": "Stop", "components": [{"type": "BoxCollider", "size": [4, 4, 1], "isTrigger": true},
                {"type": "StopWalking", "Male": "Male", "Lion": "Lion", "camera": "Camera", "SpaceShip": "Ship", "LineDrawer": "Ray"}]},
            {"name": "Story", "components": [{"type": "Text", "text": "Rays"}, {"type": "AudioSource"},
                {"type": "UITextTypeWriter", "C": "step 1"}]}]})");
    }
    std::string clip(const std::string& who) {
        return object(who).getComponent<host::ClipAnimation>()->playing();
    }
    std::string state(const std::string& who) {
        return object(who).getComponent<host::Animator>()->currentState(0).name;
    }
    StopWalking& steps() { return *object("Stop").getComponent<StopWalking>(); }
    LineDrawer& line() { return *object("Ray").getComponent<LineDrawer>(); }
    host::Line& drawn() { return *object("Ray").getComponent<host::Line>(); }
};

TEST_F(CutSceneTest, TheTriggerStopsTheWalkersAndBringsTheShip) {
    step();
    EXPECT_EQ(world().time().targetFrameRate(), 60);
    object("Male").transform().setPosition({0, 0, 0});
    step();
    EXPECT_EQ(state("Camera"), "camera intro");
    step(28); // 0.48 s
    EXPECT_EQ(clip("Male"), "walk");
    // 29 frames after the move (0.48 s) the walkers still walk, and after 32 (0.53 s) they stand,
    // which pins the delay to about half a second. The ship comes later, within the 45 frames that
    // follow.
    step(3);
    EXPECT_EQ(clip("Male"), "idle");
    EXPECT_EQ(clip("Lion"), "idle lion");
    EXPECT_EQ(state("Ship"), "Away");
    step(45); // 1.27 s
    EXPECT_EQ(state("Ship"), "ship comming");
    // These steps are called by hand because the bare controllers above carry no events that would
    // run them.
    steps().ShowRays();
    EXPECT_EQ(state("Camera"), "show rays camera");
    steps().ShowFiring();
    EXPECT_EQ(state("Camera"), "show Firing space");
    steps().drawLine();
    EXPECT_TRUE(line().enabled());
    // The same narrowing from both sides, counted from drawLine(): still idle after 41 frames
    // (0.68 s), affected after 44 (0.73 s).
    step(41); // 0.68 s
    EXPECT_EQ(clip("Male"), "idle");
    step(3);
    EXPECT_EQ(clip("Male"), "getting affected");
    EXPECT_EQ(clip("Lion"), "roar");
}

TEST_F(CutSceneTest, TheRayLineIsHalfWayAfterThirtyFramesAndWholeOnTheSixtyFirst) {
    object("Male").transform().setPosition({0, 0, -10});
    step();
    steps().drawLine();
    step(30);
    const host::Vec3 from = object("Ship").transform().position();
    const host::Vec3 to = object("Male").transform().position();
    EXPECT_EQ(drawn().position(0), from);
    // The counter grows by a sixtieth a frame, so 30 frames put the free end at the midpoint
    // between ship and walker.
    EXPECT_NEAR(host::distance(drawn().position(1), host::lerp(from, to, 0.5f)), 0, 1e-4f);
    EXPECT_EQ(drawn().startWidth, 0.2f);
    EXPECT_EQ(drawn().endWidth, 0.6f);
    // Sixty additions of a rounded 1/60 end just below 1, so the line is still a hair short here
    // and needs one more frame to reach its end exactly.
    step(30);
    EXPECT_LT(line().counter, 1.0f);
    EXPECT_NE(drawn().position(1), to);
    step();
    EXPECT_GE(line().counter, 1.0f);
    EXPECT_EQ(drawn().position(1), to);
    object("Male").transform().setPosition({3, 0, -4});
    step();
    EXPECT_EQ(drawn().position(1), host::Vec3(3, 0, -4)) << "then it keeps joining the moving ends";
}

TEST_F(CutSceneTest, AtTimeScaleZeroTypingWaitsWhileTheLineGrows) {
    step();
    steps().drawLine();
    world().time().setTimeScale(0);
    const std::string before = object("Story").getComponent<host::Text>()->text;
    // The counter advances by frames and not by scaled time, so it reaches 30 / 60 = 0.5 while the
    // typing stands still.
    step(30);
    EXPECT_EQ(object("Story").getComponent<host::Text>()->text, before);
    EXPECT_NEAR(line().counter, 0.5f, 1e-5f);
    EXPECT_EQ(clip("Male"), "walk") << "the delayed steps wait too";
    world().time().setTimeScale(1);
    // Ten frames are 0.167 s, longer than the 0.125 s between units, so at least one more letter
    // must appear.
    step(10);
    EXPECT_GT(object("Story").getComponent<host::Text>()->text.size(), before.size());
}

} // namespace

TEST_F(IntroTest, TheUnitCounterStopsAtItsTopInsteadOfWrapping) {
    std::string scene = storyScene("ab");
    // 13 is the length of the text searched for, so the replacement leaves the rest of the JSON
    // intact. 2147483647 is INT_MAX, where one more increment would overflow a signed int; both
    // letters must still be typed.
    scene.replace(scene.find(R"("C": "step 1")"), 13, R"("C": "step 1", "i": 2147483647)");
    load(scene);
    timeWhenShown(2);
    EXPECT_EQ(shown(), "ab");
    EXPECT_EQ(object("Story").getComponent<UITextTypeWriter>()->i, INT_MAX);
}

namespace {

// The built-in intro: the camera that is drawn is the cut-scene's camera, so its
// shots follow the steps bound in its states, at the steps' times.
TEST(IntroContent, TheDrawnCameraFramesTheRaysThenTheFiring) {
    testing_support::TestContext run({.content = testing_support::contentDir(), .startScene = "Intro play"});
    const host::GameObject& camera = run.object("Story Camera");
    ASSERT_EQ(camera.tag(), "MainCamera");
    const auto* animator = camera.getComponent<host::Animator>();
    ASSERT_NE(animator, nullptr);
    const LineDrawer* line = run.object("Ray").getComponent<LineDrawer>();
    std::vector<std::pair<std::string, double>> shots;
    double lineAt = -1;
    host::Vec3 firingFrom{};
    // Runs past the last expected change at 6.9 s so that the hold is recorded too.
    while (run.world().time().time() < 7.5) {
        run.step();
        const std::string state = animator->currentState(0).name;
        // Stores a state just when it differs from the previous one, with the time of the first
        // frame that shows it.
        if (shots.empty() || shots.back().first != state)
            shots.emplace_back(state, run.world().time().time());
        // A zero vector stands for "not taken yet", so this keeps the camera's position from the
        // first frame of the firing shot.
        if (state == "show Firing space" && firingFrom == host::Vec3{})
            firingFrom = camera.transform().position();
        if (lineAt < 0 && line->enabled()) lineAt = run.world().time().time();
    }
    // Stops the test on any other count, because the loop below uses the shot's index on two
    // tables of five entries.
    ASSERT_EQ(shots.size(), 5u);
    const char* names[] = {"Walk With Them", "camera intro", "show rays camera", "show Firing space", "Hold"};
    // The walkers reach the trigger at 2.28 s; each shot then hands on at its event (the frame it
    // falls in), and the last blends into the hold over 0.3 s.
    const double at[] = {0, 2.28, 4.18, 5.1, 6.9};
    for (std::size_t i = 0; i < shots.size(); ++i) {
        EXPECT_EQ(shots[i].first, names[i]);
        // 0.02 s is slightly more than one frame at 60 frames per second (0.0167 s), which allows
        // for an event landing on the next frame.
        EXPECT_NEAR(shots[i].second, at[i], 0.02) << names[i];
    }
    // The ray line starts 0.6 s into the firing shot, which begins at 5.1 s.
    EXPECT_NEAR(lineAt, 5.7, 0.02);
    EXPECT_GT(host::distance(camera.transform().position(), firingFrom), 3)
        << "the firing shot moves the camera";
}

} // namespace
