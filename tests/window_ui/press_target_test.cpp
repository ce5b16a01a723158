// Where a press goes: the topmost widget under it that takes presses, by
// canvas sorting order and then hierarchy order; nothing under it sees it.
#include "host/reflect.h"
#include "host/ui.h"
#include "support/world_fixture.h"
#include "ui_pointer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PressCount : public host::Component {
public:
    int clicks = 0;
    void click() { ++clicks; }
    static void reflect(host::TypeBuilder<PressCount>& t) {
        t.field("clicks", &PressCount::clicks).op("click", &PressCount::click);
    }
};

} // namespace

TRIFORM_COMPONENT(PressCount)

namespace {

// At 1280x720. Level (x 540..740, y 310..410) carries a Lock (x 620..660, y 340..380), a Label
// and a Glow over its whole rect that lets presses pass. First and Second overlap at x 240..440;
// Over, on a canvas of higher sorting order that comes first in the scene, covers Under at
// x 840..1040. The Panel, when shown, covers the screen from the highest canvas. Raised, a
// canvas inside Low that overrides sorting, holds Lifted over Over when shown.
constexpr const char* kScene = R"({"name": "presses", "objects": [
  {"name": "Counter", "components": [{"type": "PressCount"}]},
  {"name": "High", "components": [{"type": "Canvas", "sortingOrder": 2}], "children": [
    {"name": "Panel", "active": false, "components": [{"type": "Image"}]}]},
  {"name": "Mid", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
    {"name": "Over", "position": [300, 0, 0], "components": [
      {"type": "RectTransform", "size": [200, 100]}, {"type": "Button"}]}]},
  {"name": "Low", "components": [{"type": "Canvas"}], "children": [
    {"name": "Level", "components": [
      {"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Counter", "call": "PressCount.click"}]}],
     "children": [
      {"name": "Lock", "components": [{"type": "RectTransform", "size": [40, 40]}, {"type": "Image"}]},
      {"name": "Label", "components": [{"type": "Text", "text": "Level"}]},
      {"name": "Glow", "components": [{"type": "Image", "raycastTarget": false}]}]},
    {"name": "First", "position": [-300, 0, 0], "components": [
      {"type": "RectTransform", "size": [200, 100]}, {"type": "Button"}]},
    {"name": "Second", "position": [-300, 0, 0], "components": [
      {"type": "RectTransform", "size": [200, 100]}, {"type": "Image"}, {"type": "Button"}]},
    {"name": "Under", "position": [300, 0, 0], "components": [
      {"type": "RectTransform", "size": [200, 100]}, {"type": "Button"}]},
    {"name": "Raised", "active": false, "components": [
      {"type": "Canvas", "sortingOrder": 3, "overrideSorting": true}], "children": [
      {"name": "Lifted", "position": [300, 0, 0], "components": [
        {"type": "RectTransform", "size": [200, 100]}, {"type": "Button"}]}]}]}
]})";

class PressTargetTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        load(kScene);
    }
    std::vector<host::UiElement> layout() { return host::layoutScreen(world(), 1280, 720); }
    // The name of the widget a press at `p` goes to, "" for none.
    std::string target(host::Vec2 p) {
        const std::vector<host::UiElement> l = layout();
        const int at = host::hitTest(l, p, [](const host::GameObject& o) {
            const auto* b = o.getComponent<host::Button>();
            return b && b->isActiveAndEnabled();
        });
        return at < 0 ? "" : l[static_cast<std::size_t>(at)].object->name();
    }
    bool tap(host::Vec2 p) {
        const bool took = touches.pointer(layout(), p, true, true);
        touches.pointer(layout(), p, false, false);
        return took;
    }
    int clicks() { return object("Counter").getComponent<PressCount>()->clicks; }

    app::UiPointer touches;
};

TEST_F(PressTargetTest, GoesToTheTopmostWidgetThatTakesPresses) {
    struct Case {
        host::Vec2 at;
        const char* panelOff;
        const char* panelOn;
    };
    const Case cases[] = {
        {{640, 360}, "Lock", "Panel"},   // a blocking child image over its button
        {{560, 320}, "Level", "Panel"},  // through a text and an image that lets presses pass
        {{340, 360}, "Second", "Panel"}, // the later sibling
        {{940, 360}, "Over", "Panel"},   // the higher canvas, though earlier in the scene
        {{100, 100}, "", "Panel"},       // no widget
    };
    for (const Case& c : cases)
        EXPECT_EQ(target(c.at), c.panelOff) << c.at.x << "," << c.at.y;
    object("High/Panel").setActive(true);
    for (const Case& c : cases)
        EXPECT_EQ(target(c.at), c.panelOn) << c.at.x << "," << c.at.y;
    // A clear panel shows nothing and stops nothing.
    object("High/Panel").getComponent<host::Image>()->color = host::Color{0, 0, 0, 0};
    EXPECT_EQ(target({340, 360}), "Second");
}

TEST_F(PressTargetTest, ACanvasThatOverridesSortingRisesAboveItsParentsBetters) {
    object("Low/Raised").setActive(true);
    EXPECT_EQ(target({940, 360}), "Lifted"); // over Mid's button, placed as in Low
    object("High/Panel").setActive(true);
    EXPECT_EQ(target({940, 360}), "Lifted");
    EXPECT_EQ(target({340, 360}), "Panel");
    const std::vector<host::UiElement> l = layout();
    EXPECT_EQ(l.back().object->name(), "Lifted");
    EXPECT_EQ(l[l.size() - 2].object->name(), "Raised");
    EXPECT_EQ(l[l.size() - 2].parent, -1);
    EXPECT_EQ(l.back().parent, static_cast<int>(l.size()) - 2);

    object("Low/Raised").getComponent<host::Canvas>()->overrideSorting = false;
    EXPECT_EQ(target({940, 360}), "Panel");
}

TEST_F(PressTargetTest, ALockOrAPanelOverAButtonKeepsTheClickFromIt) {
    EXPECT_TRUE(tap({640, 360})); // the lock takes it: the interface's touch, no click
    EXPECT_EQ(touches.pressed(), nullptr);
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(tap({560, 320}));
    EXPECT_EQ(clicks(), 1);

    object("Low/Level/Lock").setActive(false);
    EXPECT_TRUE(tap({640, 360}));
    EXPECT_EQ(clicks(), 2);

    object("High/Panel").setActive(true);
    EXPECT_TRUE(tap({640, 360}));
    EXPECT_TRUE(tap({560, 320}));
    EXPECT_EQ(clicks(), 2);
    // Released over the button after the panel opened over it.
    object("High/Panel").setActive(false);
    EXPECT_TRUE(touches.pointer(layout(), {640, 360}, true, true));
    object("High/Panel").setActive(true);
    touches.pointer(layout(), {640, 360}, false, false);
    EXPECT_EQ(clicks(), 2);
}

} // namespace
