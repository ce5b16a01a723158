// What the pointer's motion feeds: in a touch scene only a drag that began
// off every widget looks, a drag across the whole width turning the orbit
// camera half a turn; in a mouse-look scene every motion of the captured
// pointer looks. Each scene of the content says which it is.
#include "run.h"

#include "host/game_object.h"
#include "host/scene.h"
#include "kits/vehicle/orbit_camera.h"
#include "support/scene_run.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

using host::PointerUse;

TEST(ScenePointer, IsReadFromEachSceneOfTheContent) {
    testing_support::TestContext ctx({.content = testing_support::contentDir()});
    const std::pair<const char*, PointerUse> scenes[] = {{"mainmenu", PointerUse::Touch},
                                                         {"GamePlay", PointerUse::Touch},
                                                         {"Intro play", PointerUse::Touch},
                                                         {"Hero Park", PointerUse::MouseLook},
                                                         {"Outpost", PointerUse::MouseLook}};
    for (const auto& [scene, use] : scenes) {
        ctx.load(scene);
        EXPECT_EQ(ctx.world().scenes().activePointer(), use) << scene;
    }
    ctx.load(R"({"name": "plain", "objects": []})");
    EXPECT_EQ(ctx.world().scenes().activePointer(), PointerUse::Touch);
}

class MouseLook : public testing_support::WorldTest {
protected:
    host::Vec2 frame() {
        look.beginFrame(world().input(), 1280);
        return {world().input().getAxis("Mouse X"), world().input().getAxis("Mouse Y")};
    }
    app::PointerLook look;
};

TEST_F(MouseLook, LooksWithTheCapturedPointerOnlyUntilItIsLetGo) {
    look.setUse(PointerUse::MouseLook);
    EXPECT_FALSE(look.touchesWidgets());
    look.moved(50, 0);
    EXPECT_EQ(frame(), host::Vec2());

    EXPECT_TRUE(look.press(false)); // the click into the window only captures
    EXPECT_TRUE(look.captured());
    look.moved(30, -20);
    look.moved(20, 0);
    EXPECT_EQ(frame(), host::Vec2(5, 2)); // 10 pixels a unit, y up
    EXPECT_EQ(frame(), host::Vec2());
    EXPECT_FALSE(look.press(false)); // later clicks are the game's

    look.letGo();
    EXPECT_FALSE(look.captured());
    look.moved(50, 0);
    EXPECT_EQ(frame(), host::Vec2());

    // A scene that takes touches drops the capture.
    look.press(false);
    look.setUse(PointerUse::Touch);
    EXPECT_FALSE(look.captured());
    look.moved(50, 0);
    EXPECT_EQ(frame(), host::Vec2());
}

// Several fingers in a touch scene: the one drag that looks is its own finger's.
TEST_F(MouseLook, OnlyTheFingerThatBeganTheLookTurns) {
    look.setUse(PointerUse::Touch);
    look.press(false, 0);
    look.press(false, 1); // the free screen again, while finger 0 looks
    look.moved(30, 0, 1);
    EXPECT_EQ(frame().x, 0);
    look.release(1);
    look.moved(30, 0, 0);
    EXPECT_GT(frame().x, 0) << "another finger's release leaves the look";

    look.press(true, 2); // a widget: not a look, and finger 0's goes on
    look.moved(30, 0, 0);
    EXPECT_GT(frame().x, 0);
    look.release(0);
    look.press(false, 1);
    look.moved(30, 0, 0);
    EXPECT_EQ(frame().x, 0) << "the mouse's motion, once finger 1 looks";
    look.moved(30, 0, 1);
    EXPECT_GT(frame().x, 0);
}

// The real level and its orbit camera, on a 1280x720 screen.
class GamePlayDrag : public testing::Test {
protected:
    static constexpr float kWidth = 1280, kHeight = 720;

    GamePlayDrag() : run_(options(), app::Script{}, log_) {
        // The loading cover over the level goes after 2 s.
        for (int i = 0; i < 150; ++i)
            run_.step();
        run_.view(static_cast<int>(kWidth), static_cast<int>(kHeight));
    }
    static app::SessionOptions options() { return testing_support::sceneRun("GamePlay"); }
    // The window's order: the frame's input, the frame, then the view.
    void frame() {
        run_.look().beginFrame(run_.world().input(), kWidth);
        run_.step();
        run_.view(static_cast<int>(kWidth), static_cast<int>(kHeight));
    }
    // A drag of `dx` pixels from `from`, over one frame, still held.
    bool drag(host::Vec2 from, float dx) {
        const bool taken = run_.touch(from.x, from.y, true, true);
        run_.look().moved(dx, 0);
        run_.touch(from.x + dx, from.y, false, true);
        frame();
        return taken;
    }
    void lift(host::Vec2 at) { run_.touch(at.x, at.y, false, false); }
    float yaw() { return run_.world().find("Main Camera")->getComponent<OrbitCamera>()->yaw; }
    host::Vec2 centreOf(const std::string& name) {
        for (const host::UiElement& e : host::layoutScreen(run_.world(), kWidth, kHeight))
            if (e.object->name() == name && e.object->activeInHierarchy()) return e.rect.center();
        ADD_FAILURE() << name << " is not on screen";
        return {};
    }
    // Degrees from `before` to the yaw now, -180 to 180.
    float turned(float before) { return std::remainder(yaw() - before, 360.0f); }

    std::ostringstream log_;
    app::Run run_;
};

TEST_F(GamePlayDrag, OnlyADragFromEmptyScreenTurnsTheCamera) {
    ASSERT_TRUE(run_.started());
    ASSERT_EQ(run_.look().use(), PointerUse::Touch);
    const float start = yaw();

    // Plain motion, without a press.
    run_.look().moved(400, 0);
    frame();
    EXPECT_NEAR(turned(start), 0, 1e-3f);

    // A drag that began on a button, then left it.
    const host::Vec2 fire = centreOf("Fire");
    EXPECT_TRUE(drag(fire, -400));
    lift(fire - host::Vec2(400, 0));
    frame();
    EXPECT_NEAR(turned(start), 0, 1e-3f);

    // From empty screen, a quarter of the width and then the rest: half a turn in all.
    const host::Vec2 empty{200, 250};
    EXPECT_FALSE(drag(empty, kWidth / 4));
    EXPECT_NEAR(std::abs(turned(start)), 45, 0.01f);
    run_.look().moved(kWidth * 3 / 4, 0);
    frame();
    EXPECT_NEAR(std::abs(turned(start)), 180, 0.01f);

    // Let go, the pointer moves on without turning it.
    lift(empty);
    const float after = yaw();
    run_.look().moved(400, 0);
    frame();
    EXPECT_NEAR(turned(after), 0, 1e-3f);
}

} // namespace
