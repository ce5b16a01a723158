#pragma once
// A hero built in code on the real engine: ground, a root object with
// animator, capsule, body and controller, the team's skeleton names, the nine
// weapon models, and helpers to press keys and mouse buttons, set axes and
// step frames. HeroCtrlAccess reaches the controller's private state.
#include "hero/hero_ctrl.h"
#include "host/physics.h"
#include "host/renderer.h"
#include "support/world_fixture.h"

#include <functional>
#include <string>

struct HeroCtrlAccess {
// For example, HERO_FIELD(doSneak) becomes a static doSneak(h) that returns h.doSneak. The result
// is a reference, so a test can write the field as well as read it. A field renamed in HeroCtrl
// must be renamed in this list too.
#define HERO_FIELD(name)                                                                                     \
    static auto& name(HeroCtrl& h) { return h.name; }
    HERO_FIELD(isDoubleTap)
    HERO_FIELD(is2Fwd)
    HERO_FIELD(is2Back)
    HERO_FIELD(is2Left)
    HERO_FIELD(is2Right)
    HERO_FIELD(grounded)
    HERO_FIELD(a)
    HERO_FIELD(hero)
    HERO_FIELD(rb)
    HERO_FIELD(col)
    HERO_FIELD(groundHit)
    HERO_FIELD(canNextWeapon)
    HERO_FIELD(canDrawHolster)
    HERO_FIELD(climbUp)
    HERO_FIELD(climbLong)
    HERO_FIELD(isClimb)
    HERO_FIELD(doJumpDown)
    HERO_FIELD(doAtk1Down)
    HERO_FIELD(doAtk1)
    HERO_FIELD(doAtk2Down)
    HERO_FIELD(doAtk2)
    HERO_FIELD(doFwd)
    HERO_FIELD(doBack)
    HERO_FIELD(doLeft)
    HERO_FIELD(doRight)
    HERO_FIELD(doNextWeapon)
    HERO_FIELD(doCombat)
    HERO_FIELD(doFly)
    HERO_FIELD(doClimb)
    HERO_FIELD(doWalk)
    HERO_FIELD(doSprint)
    HERO_FIELD(doLShift)
    HERO_FIELD(doSneak)
    HERO_FIELD(doDance1)
    HERO_FIELD(doDance2)
    HERO_FIELD(doDance3)
    HERO_FIELD(doPullLever)
    HERO_FIELD(doPushButton)
    HERO_FIELD(doThrow)
    HERO_FIELD(st)
    HERO_FIELD(curT)
    HERO_FIELD(nextPoint)
    HERO_FIELD(cacheDist)
    HERO_FIELD(reset)
    HERO_FIELD(isTop)
    HERO_FIELD(isOverhang)
    HERO_FIELD(jumpOffNext)
    HERO_FIELD(cornerReach)
    HERO_FIELD(cam)
    HERO_FIELD(distY)
    HERO_FIELD(curAngle)
    HERO_FIELD(bones)
    HERO_FIELD(rootB)
    HERO_FIELD(groundTime)
#undef HERO_FIELD

    // Starts one of the controller's routines on it, as the controller does.
    static host::RoutineRef start(HeroCtrl& h, host::Routine (HeroCtrl::*routine)()) {
        // Calling through the member pointer makes the Routine, which is handed straight to
        // startRoutine on the same hero.
        return h.startRoutine((h.*routine)());
    }
    static host::RoutineRef start(HeroCtrl& h, host::Routine (HeroCtrl::*routine)(float, float), float a,
                                  float b) {
        return h.startRoutine((h.*routine)(a, b));
    }
    // Returns a pointer to the member function without calling it. Access is checked where the
    // member is named, so a test can pass the pointer to start without having access itself.
    static host::Routine (HeroCtrl::*nextWeapon())() { return &HeroCtrl::NextWeapon; }
    static host::Routine (HeroCtrl::*justHolster())() { return &HeroCtrl::JustHolster; }
    static host::Routine (HeroCtrl::*doubleTap())(float, float) { return &HeroCtrl::DoubleTap; }
    // False means the swap was refused, as for a null asset; mode and controller then stay as they
    // were.
    static bool swap(HeroCtrl& h, const host::AnimatorController* asset, BaseState mode, bool holster) {
        return h.swapController(asset, mode, holster);
    }
};

// Tests fill this with designated initializers such as {.animator = false}, which must follow the
// order of declaration here, so reordering the members breaks callers that name more than one.
struct HeroOptions {
    bool animator = true;
    // Bodies and colliders on the eleven ragdoll bones.
    bool ragdoll = true;
    // When false, the controller's weapon references are left as the component was created.
    bool weapons = true;
    host::Vec3 position{0, 0, 0};
    // Runs before the first frame, so set-up sees what it changes.
    std::function<void(HeroCtrl&)> configure{};
};

class HeroTest : public testing_support::WorldTest {
protected:
    // The base is constructed from the result of options(), which therefore has to be static: no
    // HeroTest exists yet at that point.
    HeroTest() : WorldTest(options()) {}

    // 50 frames a second: one physics step per frame.
    static testing_support::ContextOptions options() {
        testing_support::ContextOptions o;
        // A frame lasts 1 / 50 = 0.02 s, the figure the damping and fade expectations in the tests
        // are worked out from.
        o.targetFrameRate = 50;
        return o;
    }

    void SetUp() override {
        WorldTest::SetUp();
        // Comes after the base's SetUp because it uses the engine and the world.
        prepare();
    }

    // A new engine with the controllers, the input axes and the ground scene.
    void fresh() {
        // Hero references and controller pointers taken before this call belong to the previous
        // engine; prepare sets the four pointers anew.
        open();
        prepare();
    }

    void prepare();

    // The hero stands on the ground after one frame (set-up ran in it).
    HeroCtrl& buildHero(const HeroOptions& o = {});

    host::GameObject& hero() { return object("Hero"); }
    HeroCtrl& ctrl() { return *hero().getComponent<HeroCtrl>(); }
    // Needs a hero built with an animator, since the component pointer is dereferenced unchecked.
    host::Animator& animator() { return *hero().getComponent<host::Animator>(); }
    host::Rigidbody& body() { return *hero().getComponent<host::Rigidbody>(); }
    host::Vec3 position() { return hero().transform().position(); }
    std::string stateName() { return animator().currentState(0).name; }
    bool flag(const char* parameter) { return animator().getBool(parameter); }

    // Down in the next frame, up in the one after, like the runner's press.
    void press(host::Key k) {
        world().input().keyDown(k);
        step();
        world().input().keyUp(k);
    }
    // Stays down across frames until release. The press flags fire for the first frame only, the
    // held ones for as long as the key is down.
    void hold(host::Key k) { world().input().keyDown(k); }
    void release(host::Key k) { world().input().keyUp(k); }
    void click(int button) {
        world().input().mouseDown(button);
        step();
        world().input().mouseUp(button);
    }
    void holdMouse(int button) { world().input().mouseDown(button); }
    void releaseMouse(int button) { world().input().mouseUp(button); }
    void axis(const char* name, float value) { world().input().setAxis(name, value); }
    void clearAxis(const char* name) { world().input().clearAxis(name); }
    // Frames for `seconds` of game time at the current frame rate.
    void run(float seconds) {
        // Falls back to 60 frames a second when no positive rate is set. Adding 0.5 before the
        // cast rounds to the nearest frame: 0.33 s at 50 gives 16.5 + 0.5, so 17 frames instead of
        // 16.
        const int fps = world().time().targetFrameRate() > 0 ? world().time().targetFrameRate() : 60;
        step(static_cast<int>(seconds * static_cast<float>(fps) + 0.5f));
    }

    // Borrowed from the engine's assets, which hold the objects; prepare rewrites all four for
    // each engine.
    const host::AnimatorController* baseC = nullptr;
    const host::AnimatorController* climbC = nullptr;
    const host::AnimatorController* swimC = nullptr;
    const host::AnimatorController* flyC = nullptr;

private:
    host::GameObject& bone(const std::string& name, host::GameObject& parent, host::Vec3 local);
    // A ragdoll part: a body and a small capsule, on the ragdoll's layer.
    static void part(host::GameObject& b, float radius, float height);
    void skeleton(host::GameObject& hero, bool ragdoll);
    void weaponModels(host::GameObject& hero, HeroCtrl& ctrl);
};
