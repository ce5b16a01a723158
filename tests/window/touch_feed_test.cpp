// Fingers on the real level: the first finger is the mouse (app::Run::touch, as SDL makes it), every
// other one presses widgets of its own, a second finger on the free screen turns the camera while the
// first holds a button, and three fingers held a second toggle the overlay once.
#include "touch_feed.h"

#include "combat/fire.h"
#include "host/game_object.h"
#include "kits/joystick/on_screen_joystick.h"
#include "kits/vehicle/orbit_camera.h"
#include "support/scene_run.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

class Fingers : public testing::Test {
protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    Fingers() : run_(options(), app::Script{}, log_) {
        // The loading cover over the level goes after 2 s.
        for (int i = 0; i < 150; ++i)
            run_.step();
        run_.view(kWidth, kHeight);
    }
    static app::SessionOptions options() { return testing_support::sceneRun("GamePlay"); }
    void frame() {
        run_.look().beginFrame(run_.world().input(), kWidth);
        run_.step();
        run_.view(kWidth, kHeight);
    }
    // A finger event at screen pixels; `dx` of a motion in pixels.
    bool finger(Uint32 type, SDL_FingerID id, host::Vec2 at, float dx = 0) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / kWidth;
        e.tfinger.y = at.y / kHeight;
        e.tfinger.dx = dx / kWidth;
        return feed_.event(e, run_, kWidth, kHeight);
    }
    // The first finger: SDL's mouse press comes before the finger's own event.
    void firstDown(host::Vec2 at) {
        run_.touch(at.x, at.y, true, true);
        finger(SDL_FINGERDOWN, 1, at);
    }
    void firstUp(host::Vec2 at) {
        run_.touch(at.x, at.y, false, false);
        finger(SDL_FINGERUP, 1, at);
    }
    void firstDrag(host::Vec2 at) { run_.touch(at.x, at.y, false, true); }
    OnScreenJoystick& stick() { return *widget("Joystick")->getComponent<OnScreenJoystick>(); }
    // The bullet Fire shot last, if any.
    host::GameObject* bullet() {
        return run_.world().find("Fire Manager")->getComponent<Fire>()->bullet.get();
    }
    float yaw() { return run_.world().find("Main Camera")->getComponent<OrbitCamera>()->yaw; }
    float turned(float before) { return std::remainder(yaw() - before, 360.0f); }
    const host::UiElement* element(const std::string& name) {
        layout_ = host::layoutScreen(run_.world(), kWidth, kHeight);
        for (const host::UiElement& e : layout_)
            if (e.object->name() == name && e.object->activeInHierarchy()) return &e;
        ADD_FAILURE() << name << " is not on screen";
        return nullptr;
    }
    host::Vec2 centreOf(const std::string& name) {
        const host::UiElement* e = element(name);
        return e ? e->rect.center() : host::Vec2();
    }
    host::GameObject* widget(const std::string& name) {
        const host::UiElement* e = element(name);
        return e ? e->object : nullptr;
    }

    std::ostringstream log_;
    app::Run run_;
    window::TouchFeed feed_;
    std::vector<host::UiElement> layout_;
};

TEST_F(Fingers, ASecondFingerTurnsTheCameraWhileTheFirstHoldsAButton) {
    ASSERT_TRUE(run_.started());
    const host::Vec2 fire = centreOf("Fire"), empty{640, 250};
    const float start = yaw();

    firstDown(fire);
    ASSERT_NE(run_.pointer().pressed(), nullptr);
    EXPECT_TRUE(finger(SDL_FINGERDOWN, 2, empty));
    EXPECT_TRUE(finger(SDL_FINGERMOTION, 2, empty, kWidth / 4.0f));
    frame();
    EXPECT_NEAR(std::abs(turned(start)), 45, 0.01f) << "a quarter of the width";
    EXPECT_NE(run_.pointer().pressed(), nullptr) << "the button is still held";

    // The first finger lets go: the second goes on turning.
    firstUp(fire);
    finger(SDL_FINGERMOTION, 2, empty, kWidth / 4.0f);
    frame();
    EXPECT_NEAR(std::abs(turned(start)), 90, 0.01f);

    finger(SDL_FINGERUP, 2, empty);
    const float after = yaw();
    run_.look().moved(400, 0);
    frame();
    EXPECT_NEAR(turned(after), 0, 1e-3f) << "no finger down, nothing turns";
}

TEST_F(Fingers, ASecondFingerWhileTheFirstDragsTheFreeScreenIsIgnored) {
    const host::Vec2 empty{640, 250};
    firstDown(empty);
    EXPECT_TRUE(finger(SDL_FINGERDOWN, 2, {900, 300}));
    const float start = yaw();
    finger(SDL_FINGERMOTION, 2, {900, 300}, 300);
    frame();
    EXPECT_NEAR(turned(start), 0, 1e-3f) << "the first finger already turns the camera";
    finger(SDL_FINGERUP, 2, {900, 300});
    run_.look().moved(kWidth / 4.0f, 0); // the first finger's own drag, as the mouse's motion
    frame();
    EXPECT_NEAR(std::abs(turned(start)), 45, 0.01f) << "its drag still turns";
    firstUp(empty);
}

TEST_F(Fingers, TheStickHeldWhileASecondFingerClicksFireBothActInOneFrame) {
    const host::Vec2 centre = centreOf("Joystick"), fire = centreOf("Fire");
    firstDown(centre);
    firstDrag(centre + host::Vec2(40, 0));
    ASSERT_GT(stick().stick.x, 0) << "the stick follows the first finger";
    finger(SDL_FINGERDOWN, 7, fire);
    EXPECT_EQ(run_.pointer().pressed(1), widget("Fire")) << "the first free number after the mouse's";
    EXPECT_TRUE(run_.pointer().isPressed(widget("Joystick")));
    EXPECT_TRUE(run_.pointer().isPressed(widget("Fire"))) << "both drawn pressed";
    finger(SDL_FINGERUP, 7, fire);
    EXPECT_NE(bullet(), nullptr) << "the second finger's release over Fire clicked it";
    EXPECT_GT(stick().stick.x, 0) << "and did not end the first finger's press";
    frame();
    EXPECT_GT(run_.world().input().getAxis("HorizontalJoystick"), 0);
    ASSERT_NE(bullet(), nullptr);
    EXPECT_TRUE(bullet()->activeSelf());

    // The other way round: the first finger lets go of the stick while a second holds Fire.
    finger(SDL_FINGERDOWN, 7, fire);
    host::GameObject* const shot = bullet();
    firstUp(centre);
    EXPECT_EQ(stick().stick, host::Vec2());
    EXPECT_EQ(run_.pointer().pressed(1), widget("Fire")) << "still held";
    finger(SDL_FINGERUP, 7, fire);
    EXPECT_NE(bullet(), shot) << "its own release still clicks";
}

TEST_F(Fingers, EachFingerTakesTheLowestFreeNumberAndNoWidgetTwice) {
    const host::Vec2 centre = centreOf("Joystick");
    firstDown(centre);
    finger(SDL_FINGERDOWN, 20, centreOf("Fire"));
    finger(SDL_FINGERDOWN, 30, centreOf("Jump"));
    EXPECT_EQ(run_.pointer().pressed(1), widget("Fire"));
    EXPECT_EQ(run_.pointer().pressed(2), widget("Jump"));
    finger(SDL_FINGERUP, 20, centreOf("Fire"));
    finger(SDL_FINGERDOWN, 40, centreOf("Missile"));
    EXPECT_EQ(run_.pointer().pressed(1), widget("Missile"));

    // A finger on the stick the first one holds takes nothing, and its release leaves the stick held.
    firstDrag(centre + host::Vec2(0, -40));
    EXPECT_TRUE(finger(SDL_FINGERDOWN, 50, centre));
    EXPECT_EQ(run_.pointer().pressed(3), nullptr);
    finger(SDL_FINGERUP, 50, centre);
    EXPECT_GT(stick().stick.y, 0);
    EXPECT_EQ(run_.pointer().pressed(0), widget("Joystick"));
}

TEST_F(Fingers, ThreeFingersHeldASecondToggleTheOverlayOnce) {
    EXPECT_FALSE(feed_.overlayHeld(0));
    firstDown({300, 300});
    finger(SDL_FINGERDOWN, 2, {500, 300});
    EXPECT_FALSE(feed_.overlayHeld(0.5)) << "two fingers";
    finger(SDL_FINGERDOWN, 3, {700, 300});
    EXPECT_FALSE(feed_.overlayHeld(1.0));
    EXPECT_FALSE(feed_.overlayHeld(1.9));
    EXPECT_TRUE(feed_.overlayHeld(2.0));
    EXPECT_FALSE(feed_.overlayHeld(5.0)) << "once for one hold";
    finger(SDL_FINGERUP, 3, {700, 300});
    EXPECT_FALSE(feed_.overlayHeld(5.1));
    finger(SDL_FINGERDOWN, 3, {700, 300});
    EXPECT_FALSE(feed_.overlayHeld(5.5)) << "a new hold counts from its start";
    EXPECT_TRUE(feed_.overlayHeld(6.6));
}

} // namespace
