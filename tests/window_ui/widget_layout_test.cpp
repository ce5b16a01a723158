#include "host/ui.h"
#include "host/ui_layout.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using host::UiRect;
using testing_support::WorldTest;

// A HUD canvas drawn above a menu canvas although it comes first in the scene.
constexpr const char* kScene = R"({"name": "ui", "objects": [
  {"name": "HUD", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
    {"name": "Corner", "position": [-10, -10, 0], "components": [
      {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [200, 50]}],
     "children": [
      {"name": "Badge", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [20, 20]}]}]},
    {"name": "Bar", "position": [0, 10, 0], "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [-40, 30]}],
     "children": [{"name": "Fill"}]},
    {"name": "Hidden", "active": false}]},
  {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
    {"name": "Centre", "position": [-450, 100, 0], "components": [{"type": "RectTransform", "size": [80, 80]}]}]}
]})";

// Rects are x, y, width and height in screen pixels from the top left, whereas positions in the
// scene count upwards.
struct ScreenCase {
    const char* name;
    float width, height;
    // Expected rects, by object name.
    std::vector<std::pair<std::string, UiRect>> rects;
};

// At 1280 x 720, Corner hangs from the top right by its own top right corner: its right edge is at
// 1280 - 10 = 1270, so x is 1270 - 200 = 1070. Badge sits in Corner's bottom left: Corner ends at
// y 60, so Badge starts at 60 - 20 = 40. Bar's width of -40 is added to the stretched 1280, giving
// 1240. Centre has default anchors: x is 640 - 450 - 40 = 150 and y is 360 - 100 - 40 = 220.
const ScreenCase kScreens[] = {
    // The reference size: reference pixels are screen pixels.
    {"Reference",
     1280,
     720,
     {{"Corner", {1070, 10, 200, 50}},
      {"Badge", {1070, 40, 20, 20}},
      {"Bar", {20, 680, 1240, 30}},
      {"Fill", {20, 680, 1240, 30}},
      {"Centre", {150, 220, 80, 80}}}},
    // Twice as wide and tall: every offset and size doubles, anchors stay put.
    {"Double",
     2560,
     1440,
     {{"Corner", {2140, 20, 400, 100}},
      {"Badge", {2140, 80, 40, 40}},
      {"Bar", {40, 1360, 2480, 60}},
      {"Fill", {40, 1360, 2480, 60}},
      {"Centre", {300, 440, 160, 160}}}},
};

class WidgetLayoutTest : public WorldTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(WidgetLayoutTest, AnchoredRectsFollowTheScreen) {
    load(kScene);
    const ScreenCase& c = GetParam();
    const std::vector<host::UiElement> layout = host::layoutScreen(world(), c.width, c.height);

    std::vector<std::string> order;
    for (const host::UiElement& e : layout)
        order.push_back(e.object->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Menu", "Centre", "HUD", "Corner", "Badge", "Bar", "Fill"}));
    for (const auto& want : c.rects) {
        const auto it = std::find_if(layout.begin(), layout.end(), [&](const host::UiElement& e) {
            return e.object->name() == want.first;
        });
        ASSERT_NE(it, layout.end()) << want.first;
        EXPECT_EQ(it->rect, want.second) << want.first;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WidgetLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldTest, AHelpLineKeepsItsStripBelowTheWidgets) {
    // Text a 48th of the shorter side (11 pixels at least); each line 1.3 of it, and a margin of 0.3.
    const std::string wide(200, 'm'), phone(201, 'm');
    const struct {
        std::string help;
        float width, height;
        int lines;
        float tall;
    } cases[] = {
        {"", 1280, 720, 0, 0},
        {"Arrows move", 1280, 720, 1, 24},
        // 200 characters at 0.4 of 15 pixels fill 1200 of 1254: one line; one more does not fit on 640.
        {wide, 1280, 720, 1, 24},
        {phone, 640, 360, 2, 31.9f},
        {wide, 1080, 2400, 2, 65.25f},
        {wide, 2400, 1080, 1, 36},
        // Multi-byte characters count once: 150 e-acutes are 300 bytes, and fit.
        {[] {
             std::string s;
             for (int i = 0; i < 150; ++i)
                 s += "\xC3\xA9";
             return s;
         }(),
         1280, 720, 1, 24},
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.help.size()) + " bytes on " + std::to_string(c.width);
        EXPECT_EQ(host::helpLines(c.help, c.width, c.height), c.lines) << what;
        const UiRect strip = host::helpStrip(c.help, c.width, c.height);
        EXPECT_NEAR(strip.h, c.tall, 1e-4) << what;
        EXPECT_FLOAT_EQ(strip.y + strip.h, c.height) << what;
    }

    std::string scene = kScene;
    scene.insert(scene.find("\"objects\""), R"("help": "Arrows move", )");
    load(scene);
    const std::vector<host::UiElement> layout = host::layoutScreen(world(), 1280, 720);
    const auto bar = std::find_if(layout.begin(), layout.end(),
                                  [](const host::UiElement& e) { return e.object->name() == "Bar"; });
    ASSERT_NE(bar, layout.end());
    // The screen ends above the one-line strip: the bar keeps its 10 pixels from that edge.
    EXPECT_FLOAT_EQ(bar->rect.y + bar->rect.h, 696.0f - 10 * bar->scale);
    EXPECT_LT(bar->scale, 1);
}

TEST(CanvasScale, BlendsWidthAndHeightInLogSpace) {
    // Left at its defaults, which give scale 1 at 1280 x 720.
    host::Canvas canvas;
    EXPECT_FLOAT_EQ(host::canvasScale(canvas, 1280, 720), 1);
    EXPECT_FLOAT_EQ(host::canvasScale(canvas, 1920, 1080), 1.5f);
    // Twice as wide only: halfway in log space.
    EXPECT_NEAR(host::canvasScale(canvas, 2560, 720), 1.41421f, 1e-4);
    // The blend weight: 1 follows the height alone (720 / 720 = 1) and 0 the width alone (2560 /
    // 1280 = 2). The default lies midway: the logarithms to base 2 are 1 and 0, their mean is 0.5,
    // and 2 to the power 0.5 is 1.41421.
    canvas.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(host::canvasScale(canvas, 2560, 720), 1);
    canvas.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(host::canvasScale(canvas, 2560, 720), 2);
    // A minimised window or a broken reference lays nothing out rather than dividing by zero.
    EXPECT_EQ(host::canvasScale(canvas, 0, 720), 0);
    canvas.referenceResolution = {0, 720};
    EXPECT_EQ(host::canvasScale(canvas, 1280, 720), 0);
}

TEST(CanvasScale, ExpandedFitsTheWholeReferenceOnTheScreen) {
    host::Canvas canvas;
    canvas.screenMatchMode = host::ScreenMatchMode::Expand;
    EXPECT_FLOAT_EQ(host::canvasScale(canvas, 1280, 720), 1);
    // A phone held either way: the narrower side decides.
    EXPECT_FLOAT_EQ(host::canvasScale(canvas, 2400, 1080), 1.5f);
    EXPECT_FLOAT_EQ(host::canvasScale(canvas, 1080, 2400), 0.84375f);
    EXPECT_EQ(host::canvasScale(canvas, 0, 720), 0);
}

// The game's own screens at two sizes: what a player touches sits on the
// screen and no two of them overlap.
struct ContentScreen {
    const char* name;
    const char* scene;
    const char* group; // path of the object whose buttons are checked
    friend void PrintTo(const ContentScreen& c, std::ostream* os) { *os << c.name; }
};

class ContentLayoutTest : public ::testing::TestWithParam<ContentScreen> {};

TEST_P(ContentLayoutTest, ButtonsSitOnTheScreenApart) {
    // Each case loads the scene afresh, so a group switched on for one case does not show up in
    // another.
    testing_support::TestContext ctx({.content = testing_support::contentDir()});
    ctx.load(GetParam().scene);
    // Inactive objects are not laid out, so the group is switched on before the layout is made.
    ctx.object(GetParam().group).setActive(true);
    // Both sizes, 1280 x 720 and 1920 x 1080, have the same shape; other aspect ratios are not
    // covered.
    for (float scale : {1.0f, 1.5f}) {
        const float w = 1280 * scale, h = 720 * scale;
        const std::vector<host::UiElement> layout = host::layoutScreen(ctx.world(), w, h);
        // Points into `layout`, which must therefore stay unchanged while the pointers are in use.
        std::vector<const host::UiElement*> buttons;
        const host::GameObject& group = ctx.object(GetParam().group);
        for (const host::UiElement& e : layout)
            if ((e.object->getComponent<host::Button>() || e.object->getComponent<host::InputField>()) &&
                e.object->transform().isChildOf(group.transform()))
                buttons.push_back(&e);
        // With no buttons or just one, the pair checks below would pass without comparing
        // anything.
        ASSERT_GE(buttons.size(), 3u);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const UiRect& a = buttons[i]->rect;
            EXPECT_TRUE(a.w > 0 && a.h > 0 && a.x >= 0 && a.y >= 0 && a.x + a.w <= w && a.y + a.h <= h)
                << buttons[i]->object->name();
            // Starts after i, so each pair is compared once and no button with itself.
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                const UiRect& b = buttons[j]->rect;
                // One gap, across or down, is enough. Touching edges count as apart: a button at x
                // 100 with width 80 ends at 180, where the next may begin.
                const bool apart =
                    a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << buttons[i]->object->name() << " and " << buttons[j]->object->name();
            }
        }
    }
}

// The GamePlay groups are checked one at a time, so an overlap between buttons of two different
// groups is not reported.
INSTANTIATE_TEST_SUITE_P(Scenes, ContentLayoutTest,
                         ::testing::Values(ContentScreen{"Menu", "mainmenu", "Canvas/Menu Panel"},
                                           ContentScreen{"Calculator", "mainmenu", "Canvas/Calculator Panel"},
                                           ContentScreen{"OnFoot", "GamePlay", "Canvas/Player Controls"},
                                           ContentScreen{"Driving", "GamePlay", "Canvas/Car Controls"},
                                           ContentScreen{"Parked", "GamePlay", "Canvas/Parked Car Controls"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
