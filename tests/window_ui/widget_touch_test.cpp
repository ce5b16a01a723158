#include "host/reflect.h"
#include "host/ui.h"
#include "kits/car/axis_button.h"
#include "kits/car/steering_wheel.h"
#include "kits/joystick/on_screen_joystick.h"
#include "support/world_fixture.h"
#include "ui_pointer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::WorldTest;

// Counts the bindings that reach it.
class TouchCounter : public host::Component {
public:
    int clicks = 0;
    int edits = 0;
    void click() { ++clicks; }
    void edit() { ++edits; }
    static void reflect(host::TypeBuilder<TouchCounter>& t) {
        t.field("clicks", &TouchCounter::clicks)
            .op("click", &TouchCounter::click)
            .op("edit", &TouchCounter::edit);
    }
};

} // namespace

TRIFORM_COMPONENT(TouchCounter)

namespace {

// At 1280x720: Play spans x 590..690, y 335..385; its Badge child (x 580..600, y 325..345) sits on its
// top-left corner; Amount spans x 100..300, y 100..140; the stick is a 200 px
// square at the bottom-left, centre (160, 560). The Shade panel, when shown,
// covers Play from a canvas above.
constexpr const char* kScene = R"({"name": "touch", "objects": [
  {"name": "Counter", "components": [{"type": "TouchCounter"}]},
  {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "size": [100, 50]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Counter", "call": "TouchCounter.click"}]}],
     "children": [
      {"name": "Badge", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "size": [20, 20]}, {"type": "Image"}]},
      {"name": "Caption", "components": [{"type": "Text", "text": "Play"}]}]},
    {"name": "Amount", "position": [100, -100, 0], "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [200, 40]},
      {"type": "InputField", "onEndEdit": [{"target": "Counter", "call": "TouchCounter.edit"}]}]}]},
  {"name": "Overlay", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
    {"name": "Shade", "active": false, "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}]},
    {"name": "Clear Shade", "components": [{"type": "Image", "color": [0, 0, 0, 0]}]}]},
  {"name": "Stick", "position": [60, 60, 0], "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [200, 200]},
    {"type": "OnScreenJoystick"}]}
]})";

class WidgetTouchTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        load(kScene);
    }
    // One touch: press at `from`, release at `to`.
    bool tap(host::Vec2 from, host::Vec2 to) {
        const bool took = press(from, true);
        press(to, false);
        return took;
    }
    bool press(host::Vec2 p, bool held, bool down = false) {
        return touches.pointer(host::layoutScreen(world(), width, height), p, down || held, held);
    }
    bool move(host::Vec2 p) {
        return touches.pointer(host::layoutScreen(world(), width, height), p, false, true);
    }
    int clicks() { return object("Counter").getComponent<TouchCounter>()->clicks; }
    int edits() { return object("Counter").getComponent<TouchCounter>()->edits; }
    OnScreenJoystick& stick() { return *object("Stick").getComponent<OnScreenJoystick>(); }

    app::UiPointer touches;
    float width = 1280, height = 720;
};

TEST_F(WidgetTouchTest, AButtonClicksOnAReleaseOverIt) {
    // On its picture, through a text or a clear image above it, and through a child's picture that
    // lets presses pass; a child's picture that blocks them keeps the press from it.
    EXPECT_TRUE(tap({640, 360}, {640, 360}));
    EXPECT_TRUE(tap({640, 380}, {660, 380}));
    EXPECT_TRUE(tap({595, 340}, {595, 340}));
    EXPECT_EQ(clicks(), 2);
    object("Menu/Play/Badge").getComponent<host::Image>()->raycastTarget = false;
    EXPECT_TRUE(tap({595, 340}, {595, 340}));
    EXPECT_EQ(clicks(), 3);

    // Released off the button or under the panel above it, or pressed off it and released on it.
    EXPECT_TRUE(tap({640, 360}, {800, 360}));
    EXPECT_TRUE(press({640, 360}, true));
    object("Overlay/Shade").setActive(true);
    press({640, 360}, false);
    object("Overlay/Shade").setActive(false);
    EXPECT_FALSE(tap({800, 360}, {640, 360}));
    EXPECT_EQ(clicks(), 3);

    // A press and release reported at once still clicks.
    EXPECT_TRUE(press({640, 360}, false, true));
    EXPECT_EQ(clicks(), 4);
}

TEST_F(WidgetTouchTest, AButtonThatCannotTakeTheTouchDoesNotClick) {
    auto* button = object("Menu/Play").getComponent<host::Button>();
    button->interactable = false;
    EXPECT_TRUE(tap({640, 360}, {640, 360})); // still the interface's touch
    button->interactable = true;

    object("Overlay/Shade").setActive(true);
    EXPECT_TRUE(tap({640, 360}, {640, 360})); // the panel above takes it
    object("Overlay/Shade").setActive(false);

    object("Menu/Play").setActive(false);
    EXPECT_FALSE(tap({640, 360}, {640, 360}));

    // Gone between the press and the release.
    object("Menu/Play").setActive(true);
    EXPECT_TRUE(press({640, 360}, true));
    object("Menu/Play").setActive(false);
    press({640, 360}, false);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(WidgetTouchTest, AStickFollowsTheDragUntilReleased) {
    struct Case {
        host::Vec2 at;
        host::Vec2 stick;
    };
    // Centre (160, 560), radius 100; screen y runs down, the stick's y up.
    const Case drags[] = {
        {{210, 560}, {0.5f, 0}}, {{160, 460}, {0, 1}}, {{160, 900}, {0, -1}}, {{460, 560}, {1, 0}}};
    for (float scale : {1.0f, 2.0f}) {
        width = 1280 * scale;
        height = 720 * scale;
        EXPECT_TRUE(press(host::Vec2(160, 560) * scale, true));
        EXPECT_EQ(stick().stick, host::Vec2());
        for (const Case& c : drags) {
            EXPECT_TRUE(move(c.at * scale));
            EXPECT_NEAR(stick().stick.x, c.stick.x, 1e-5f);
            EXPECT_NEAR(stick().stick.y, c.stick.y, 1e-5f);
        }
        EXPECT_TRUE(press({0, 0}, false));
        EXPECT_EQ(stick().stick, host::Vec2());
    }

    // The knob rides within the stick: full deflection moves it 60 of the 100 px.
    const host::UiRect r{60, 460, 200, 200};
    EXPECT_EQ(app::joystickKnob(r, {1, 0}), host::Vec2(220, 560));
    EXPECT_EQ(app::joystickKnob(r, {0, 1}), host::Vec2(160, 500));

    // A stick switched off mid-drag lets go.
    press({210, 560}, true);
    stick().setEnabled(false);
    move({160, 460});
    EXPECT_EQ(stick().stick, host::Vec2());
}

TEST_F(WidgetTouchTest, AFieldTakesTextWhileFocusedAndEndsItsEditOnLeaving) {
    auto* field = object("Menu/Amount").getComponent<host::InputField>();
    touches.text("ignored");
    EXPECT_TRUE(tap({150, 120}, {150, 120}));
    EXPECT_EQ(touches.focused(), field);
    touches.text("12");
    touches.text("\xC3\xA9"); // one two-byte character
    touches.erase();
    touches.erase();
    touches.text("5");
    EXPECT_EQ(field->text, "15");
    EXPECT_EQ(edits(), 0);

    // Another touch on the same field keeps the edit going; one elsewhere ends it.
    tap({160, 120}, {160, 120});
    EXPECT_EQ(edits(), 0);
    EXPECT_FALSE(tap({1000, 600}, {1000, 600}));
    EXPECT_EQ(touches.focused(), nullptr);
    EXPECT_EQ(edits(), 1);

    tap({150, 120}, {150, 120});
    touches.submit();
    EXPECT_EQ(edits(), 2);
    field->interactable = false;
    tap({150, 120}, {150, 120});
    touches.text("9");
    EXPECT_EQ(field->text, "15");
}

} // namespace

namespace {

// At 1280x720 the wheel is a 200 px square, centre (640, 360); the Left
// button spans x 0..100, y 620..720.
constexpr const char* kSteeringScene = R"({"name": "steer", "objects": [
  {"name": "Controls", "components": [{"type": "Canvas"}], "children": [
    {"name": "Wheel", "components": [{"type": "RectTransform", "size": [200, 200]}, {"type": "Image"},
      {"type": "SteeringWheel"}]},
    {"name": "Left", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [100, 100]},
      {"type": "Image"}, {"type": "Button"}, {"type": "AxisButton", "value": -1}]}]}]})";

class SteeringTouchTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        load(kSteeringScene);
    }
    bool touch(host::Vec2 p, bool down, bool held, int finger = 0) {
        return touches.pointer(host::layoutScreen(world(), 1280, 720), p, down, held, finger);
    }
    AxisButton& left() { return *object("Controls/Left").getComponent<AxisButton>(); }
    SteeringWheel& wheel() { return *object("Controls/Wheel").getComponent<SteeringWheel>(); }
    app::UiPointer touches;
};

} // namespace

TEST_F(SteeringTouchTest, ADragTurnsTheWheelRoundItsCentreAndAReleaseLetsItGo) {
    EXPECT_TRUE(touch({640, 300}, true, true)); // above the centre
    touch({700, 300}, false, true);             // round to the upper right: 45 degrees clockwise
    EXPECT_NEAR(wheel().turn, 45, 0.1f);
    touch({800, 360}, false, true); // level with the centre, on the right
    EXPECT_NEAR(wheel().turn, 90, 0.1f);
    touch({700, 420}, false, true); // past the lock: held there
    EXPECT_NEAR(wheel().turn, 90, 0.1f);
    step();
    EXPECT_NEAR(world().input().getAxis("Steering"), 1, 1e-3f);
    touch({700, 420}, false, false);
    EXPECT_FALSE(wheel().held());
    step(60);
    EXPECT_NEAR(wheel().turn, 0, 1e-3f);
    EXPECT_NEAR(world().input().getAxis("Steering"), 0, 1e-3f);
}

TEST_F(SteeringTouchTest, AHeldButtonHoldsItsAxisUntilTheTouchEnds) {
    EXPECT_TRUE(touch({50, 670}, true, true));
    step();
    EXPECT_NEAR(world().input().getAxis("Steering"), -1, 1e-3f);
    touch({300, 500}, false, true); // slid off, still held
    step();
    EXPECT_NEAR(world().input().getAxis("Steering"), -1, 1e-3f);
    touch({300, 500}, false, false);
    step();
    EXPECT_NEAR(world().input().getAxis("Steering"), 0, 1e-3f);
}

// One hand on the wheel, the other on a held button: each finger's press is its own.
TEST_F(SteeringTouchTest, EachFingerHoldsItsOwnWidgetUntilItsOwnRelease) {
    for (const int firstUp : {0, 3}) { // the finger that lets go first
        const int other = firstUp == 0 ? 3 : 0;
        EXPECT_TRUE(touch({640, 300}, true, true, 0));
        EXPECT_TRUE(touch({50, 670}, true, true, 3));
        touch({700, 300}, false, true, 0);
        EXPECT_NEAR(wheel().turn, 45, 0.1f) << "the wheel follows finger 0 with the button held";
        touch({60, 660}, false, true, 3);
        EXPECT_NEAR(wheel().turn, 45, 0.1f) << "finger 3's motion does not turn it";
        EXPECT_TRUE(wheel().held() && left().held);
        EXPECT_TRUE(touches.isPressed(&object("Controls/Wheel")) &&
                    touches.isPressed(&object("Controls/Left")));

        touch({0, 0}, false, false, firstUp);
        EXPECT_EQ(wheel().held(), firstUp != 0);
        EXPECT_EQ(left().held, firstUp != 3);
        EXPECT_EQ(touches.pressed(firstUp), nullptr);
        EXPECT_NE(touches.pressed(other), nullptr);
        touch({0, 0}, false, false, other);
        EXPECT_FALSE(wheel().held() || left().held);
        EXPECT_FALSE(touches.isPressed(&object("Controls/Wheel")));
        step(60); // the wheel turns back
    }
}
