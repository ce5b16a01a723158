/*
 * Builds the scene for the form switch tests and supplies the helpers that drive it. SetUp
 * registers the animator controller and the sound clips, build() then loads a scene that refers to
 * them by name, and the key helpers run switches in it. SetUp has to come first, and calling it
 * again before build() starts over with a fresh world. A test may also load its own scene instead,
 * as long as it names the switcher's object "Switcher".
 */
#pragma once
// The three player forms under one parent, the four transition objects, the
// main camera with both vehicle-kit cameras, the two canvases, the fade image
// and `Transformation` on "Switcher". Each form's components can be extended.
#include "engine/engine.h"
#include "forms/transformation.h"
#include "host/animation.h"
#include "host/audio.h"
#include "support/world_fixture.h"

#include <string>

// The strings are pasted into the scene's JSON right after an existing element, so the leading
// comma keeps the list valid and an empty string leaves the scene as it is.
struct FormExtras {
    std::string robot, car, lion; // extra components, each with a leading comma
    std::string objects;          // extra root objects, each with a leading comma
};

class SwitchTest : public testing_support::WorldTest {
protected:
    // 50 frames a second: one physics step per frame, 0.02 s each.
    SwitchTest() : WorldTest({.targetFrameRate = 50}) {}

    void SetUp() override {
        WorldTest::SetUp();
        host::AnimatorControllerDefinition def;
        def.parameters = {{"Forward", host::AnimatorParameterType::Float}};
        host::AnimatorLayer base;
        base.name = "Base Layer";
        // The states have no transitions between them, so an animator stays in one until another
        // is played by name. "Idle" stands first, and the tests expect the fade to begin there.
        for (const char* name : {"Idle", "fadeEffect", "emitcar"}) {
            host::AnimatorState state;
            state.name = name;
            base.states.push_back(state);
        }
        def.layers = {base};
        // One controller serves the fade image, the robot and the lion, which is why it holds the
        // states of both uses.
        engine().assets().add<host::AnimatorController>("fade", def);
        for (const char* clip : {"to car", "to robot", "to lion", "lion to robot"})
            engine().assets().add<host::AudioClip>(clip, 4.0f);
    }

    void build(const FormExtras& extras = {}) {
        // The parent is moved and turned by 90 degrees, so that local and world places of a form
        // differ. Of the forms and transitions the robot alone starts active, with the on-foot
        // canvas shown and the chase camera and car controller disabled, ready for a switch to
        // turn them on.
        load(R"({"name": "switch", "objects": [
            {"name": "Transfromation Source", "components": [{"type": "AudioSource"}]},
            {"name": "Main Camera", "tag": "MainCamera",
             "components": [{"type": "OrbitCamera"}, {"type": "ChaseCamera", "enabled": false}]},
            {"name": "Player Canvas"},
            {"name": "Car Canvas", "active": false},
            {"name": "Fade", "components": [{"type": "Animator", "controller": "fade"}]},
            {"name": "Player", "position": [10, 0, 0], "rotation": [0, 90, 0], "children": [
                {"name": "Robot", "position": [1, 0, 2], "rotation": [0, 30, 0], "components": [
                    {"type": "Animator", "controller": "fade"}, {"type": "transformrobot"})" +
             extras.robot + R"(]},
                {"name": "Car", "active": false, "components": [{"type": "CarController", "enabled": false})" +
             extras.car + R"(]},
                {"name": "Lion", "active": false, "components": [{"type": "Animator", "controller": "fade"})" +
             extras.lion + R"(]},
                {"name": "ToCar", "active": false, "components": [{"type": "PlayTrasnformationSounds", "C": "to car"}]},
                {"name": "ToRobot", "active": false, "components": [{"type": "PlayTrasnformationSounds", "C": "to robot"}]},
                {"name": "ToLion", "active": false, "components": [{"type": "PlayTrasnformationSounds", "C": "to lion"}]},
                {"name": "LionToRobot", "active": false,
                 "components": [{"type": "PlayTrasnformationSounds", "C": "lion to robot"}]}]},
            {"name": "Switcher", "components": [{"type": "Transformation",
                "Tocar": "Player/ToCar", "OriginalRobot": "Player/Robot", "MainCamera": "Main Camera",
                "OriginalCar": "Player/Car", "ToRobot": "Player/ToRobot", "toRobotFromLion": "Player/LionToRobot",
                "ToLion": "Player/ToLion", "OriginalLion": "Player/Lion", "playerCanvas": "Player Canvas",
                "CarCanvas": "Car Canvas", "FadeImage": "Fade"}]})" +
             extras.objects + "]}");
        // The first frame passes here, so a test's key press falls into a scene that is already
        // running.
        step();
    }

    // Looked up anew on each call, since a repeated SetUp replaces the world. The scene must be
    // loaded first, because the result is dereferenced without a check.
    Transformation& switcher() { return *object("Switcher").getComponent<Transformation>(); }
    bool active(const std::string& path) { return object(path).activeSelf(); }
    std::string fadeState() { return object("Fade").getComponent<host::Animator>()->currentState(0).name; }
    // The key is down for exactly one frame, and the test goes on right after that frame, so it
    // sees the state in which the switch has just begun.
    void press(host::Key key) {
        world().input().keyDown(key);
        step();
        world().input().keyUp(key);
    }
    // Runs a switch by its key and waits until its form is placed.
    void switchBy(host::Key key) {
        press(key);
        // With the frame inside press() this makes 206 frames, 4.12 s, just past the 4 s at which
        // the form is placed.
        step(205);
    }
};
