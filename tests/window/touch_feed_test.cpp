// Fingers on the real level: the first finger is the mouse (app::Run::touch, as SDL makes it), a second
// finger on the free screen turns the camera while the first holds a button, and three fingers held a
// second toggle the overlay once.
#include "touch_feed.h"

#include "host/game_object.h"
#include "kits/vehicle/orbit_camera.h"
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
    static app::SessionOptions options() {
        app::SessionOptions o;
        o.content = testing_support::contentDir();
        o.settings = ":memory:";
        o.scene = "GamePlay";
        return o;
    }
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
    float yaw() { return run_.world().find("Main Camera")->getComponent<OrbitCamera>()->yaw; }
    float turned(float before) { return std::remainder(yaw() - before, 360.0f); }
    host::Vec2 centreOf(const std::string& name) {
        for (const host::UiElement& e : host::layoutScreen(run_.world(), kWidth, kHeight))
            if (e.object->name() == name && e.object->activeInHierarchy()) return e.rect.center();
        ADD_FAILURE() << name << " is not on screen";
        return {};
    }

    std::ostringstream log_;
    app::Run run_;
    window::TouchFeed feed_;
};

TEST_F(Fingers, ASecondFingerTurnsTheCameraWhileTheFirstHoldsAButton) {
    ASSERT_TRUE(run_.started());
    const host::Vec2 fire = centreOf("Fire"), empty{640, 250};
    const float start = yaw();

    firstDown(fire);
    ASSERT_NE(run_.pointer().pressed(), nullptr);
    EXPECT_TRUE(finger(SDL_FINGERDOWN, 2, empty));
    EXPECT_TRUE(feed_.looking());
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
    EXPECT_FALSE(feed_.looking());
    const float after = yaw();
    run_.look().moved(400, 0);
    frame();
    EXPECT_NEAR(turned(after), 0, 1e-3f) << "no finger down, nothing turns";
}

TEST_F(Fingers, ASecondFingerWhileTheFirstDragsTheFreeScreenIsIgnored) {
    const host::Vec2 empty{640, 250};
    firstDown(empty);
    EXPECT_TRUE(finger(SDL_FINGERDOWN, 2, {900, 300}));
    EXPECT_FALSE(feed_.looking()) << "the first finger already turns the camera";
    const float start = yaw();
    finger(SDL_FINGERMOTION, 2, {900, 300}, 300);
    frame();
    EXPECT_NEAR(turned(start), 0, 1e-3f);
    finger(SDL_FINGERUP, 2, {900, 300});
    run_.look().moved(kWidth / 4.0f, 0); // the first finger's own drag, as the mouse's motion
    frame();
    EXPECT_NEAR(std::abs(turned(start)), 45, 0.01f) << "its drag still turns";
    firstUp(empty);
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
