// Every screen of the game's scenes, at a desktop window and at a phone held
// either way: each shown widget sits on the screen, and no two overlap unless
// one is drawn on the other (its ancestor, or both on one button's face). A
// cover (a picture over the whole screen that takes presses) hides what is
// drawn before it, and only its own canvas draws after it, so nothing of
// another canvas shows or takes presses over a panel. The scene's help line
// keeps its strip along the bottom to itself.
#include "host/game_object.h"
#include "host/reflect.h"
#include "host/scene.h"
#include "host/transform.h"
#include "host/ui.h"
#include "host/ui_layout.h"
#include "support/script_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using host::UiElement;
using host::UiRect;

struct Screen {
    const char* name;
    const char* scene;
    const char* script;              // played up to its last line; the screen is what it leaves
    const char* showing;             // an object that is shown on that screen only
    std::vector<const char*> show{}; // shown as well: what the game shows only by chance
    friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }
};

std::string pathOf(const host::GameObject& o) {
    std::string path = o.name();
    for (const host::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

bool live(const host::Component* c) { return c && c->enabled(); }

bool seen(const host::Image* im) { return live(im) && im->color.a > 0; }

// What a player sees or touches; a bare container is neither.
bool shown(const host::GameObject& o) {
    static const host::TypeInfo* const stick = host::findType("OnScreenJoystick");
    return seen(o.getComponent<host::Image>()) || live(o.getComponent<host::Text>()) ||
           live(o.getComponent<host::Button>()) || live(o.getComponent<host::InputField>()) ||
           (stick && live(o.getComponent(*stick)));
}

// A picture over the whole screen the widgets share that takes presses: nothing drawn before it can
// be seen or pressed.
bool covers(const host::GameObject& o, const UiRect& r, float w, float h) {
    const host::Image* im = o.getComponent<host::Image>();
    return seen(im) && im->raycastTarget && r.x <= 0 && r.y <= 0 && r.x + r.w >= w && r.y + r.h >= h;
}

// The element of the canvas `of` is drawn with.
int canvasOf(const std::vector<UiElement>& layout, int of) {
    while (layout[static_cast<std::size_t>(of)].parent >= 0)
        of = layout[static_cast<std::size_t>(of)].parent;
    return of;
}

bool ancestor(const std::vector<UiElement>& layout, int of, int a) {
    for (int p = layout[static_cast<std::size_t>(of)].parent; p >= 0;
         p = layout[static_cast<std::size_t>(p)].parent)
        if (p == a) return true;
    return false;
}

// Dials drawn in layers: their ring, border and figure make up one face.
const char* const kDials[] = {"Canvas/Timer"};

// The words, lock and badges drawn on one button, or the layers of one dial, make up its face.
bool onOneFace(const std::vector<UiElement>& layout, int a, int b) {
    for (int p = layout[static_cast<std::size_t>(a)].parent; p >= 0;
         p = layout[static_cast<std::size_t>(p)].parent) {
        const host::GameObject& face = *layout[static_cast<std::size_t>(p)].object;
        const bool dial = std::find(std::begin(kDials), std::end(kDials), pathOf(face)) != std::end(kDials);
        if ((dial || live(face.getComponent<host::Button>())) && ancestor(layout, b, p)) return true;
    }
    return false;
}

// Shared area, with half a pixel forgiven for rounding.
bool overlap(const UiRect& a, const UiRect& b) {
    constexpr float e = 0.5f;
    return a.x + a.w > b.x + e && b.x + b.w > a.x + e && a.y + a.h > b.y + e && b.y + b.h > a.y + e;
}

class ScreenOverlapTest : public testing::TestWithParam<Screen> {};

TEST_P(ScreenOverlapTest, ShownWidgetsSitOnTheScreenApart) {
    const Screen& s = GetParam();
    testing_support::ScriptRun run({.content = testing_support::contentDir()});
    run.play(s.script, s.scene);
    if (s.showing) {
        ASSERT_TRUE(run.object(s.showing).activeInHierarchy()) << s.showing;
    }
    for (const char* path : s.show)
        run.object(path).setActive(true);
    for (const auto& [w, h] : {std::pair{1280.0f, 720.0f}, {2400.0f, 1080.0f}, {1080.0f, 2400.0f}}) {
        const std::string size =
            std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h));
        const std::vector<UiElement> layout = host::layoutScreen(run.world(), w, h);
        const bool helped = !run.world().scenes().activeHelp().empty();
        const UiRect help = host::helpStrip(run.world().scenes().activeHelp(), w, h);
        std::size_t from = 0;
        for (std::size_t i = 0; i < layout.size(); ++i)
            if (covers(*layout[i].object, layout[i].rect, w, helped ? help.y : h)) from = i + 1;
        std::vector<int> widgets;
        for (std::size_t i = from; i < layout.size(); ++i)
            if (shown(*layout[i].object)) widgets.push_back(static_cast<int>(i));
        for (int i : widgets) {
            if (from == 0) break;
            EXPECT_EQ(canvasOf(layout, i), canvasOf(layout, static_cast<int>(from) - 1))
                << size << ": " << pathOf(*layout[static_cast<std::size_t>(i)].object) << " is drawn over "
                << pathOf(*layout[from - 1].object);
        }
        if (helped) {
            for (int i : widgets)
                EXPECT_FALSE(overlap(layout[static_cast<std::size_t>(i)].rect, help))
                    << size << ": " << pathOf(*layout[static_cast<std::size_t>(i)].object)
                    << " is under the help line";
        }
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            const UiElement& a = layout[static_cast<std::size_t>(widgets[i])];
            const UiRect& r = a.rect;
            EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= w + 0.5f &&
                        r.y + r.h <= h + 0.5f)
                << size << ": " << pathOf(*a.object) << " leaves the screen";
            for (std::size_t j = i + 1; j < widgets.size(); ++j) {
                const UiElement& b = layout[static_cast<std::size_t>(widgets[j])];
                if (ancestor(layout, widgets[j], widgets[i]) || onOneFace(layout, widgets[i], widgets[j]) ||
                    !overlap(r, b.rect))
                    continue;
                ADD_FAILURE() << size << ": " << pathOf(*a.object) << " and " << pathOf(*b.object)
                              << " overlap";
            }
        }
    }
}

// After the loading covers have gone: the menu's at 4.2 s, the level's at 2.5 s.
const Screen kScreens[] = {
    {"MenuAtFirstStart", "mainmenu", "at 4.2 probe timescale\n", "Canvas/Menu Panel", {"Canvas/Rate Panel"}},
    {"ShopRobotBought", "mainmenu",
     "before setting coins 400\nat 3.5 click \"Canvas/Menu Panel/Shop/Next\"\n"
     "at 3.8 click \"Canvas/Menu Panel/Shop/Buy\"\nat 4.2 probe timescale\n",
     "Canvas/Menu Panel/Shop/Play"},
    {"LevelsAllOpen", "mainmenu", "before setting lock 10\nat 4.2 probe timescale\n", "Canvas/Menu Panel"},
    {"Calculator", "mainmenu", "at 4.2 click \"Canvas/Menu Panel/Calculator\"\nat 4.4 probe timescale\n",
     "Canvas/Calculator Panel"},
    {"LevelAtStart", "GamePlay", "at 2.5 probe timescale\n", "Canvas/Player Controls"},
    {"Driving", "GamePlay", "at 0.5 press A\nat 5.0 probe timescale\n", "Canvas/Car Controls"},
    {"Paused", "GamePlay", "at 2.6 click \"Driving HUD/Pause Button\"\nat 3.0 probe timescale\n",
     "Driving HUD/Pause Panel"},
    {"Complete", "GamePlay",
     "at 2.6 call \"Game Manager\" Level_manager.GameCompleted\nat 5.0 probe timescale\n",
     "Canvas/Complete Panel"},
    {"Failed", "GamePlay", "at 0.1 set \"Canvas/Timer\" CountDown.totalTime 2\nat 5.0 probe timescale\n",
     "Canvas/Fail Panel"},
    {"LevelLoading", "GamePlay", "at 0.5 probe timescale\n", "Canvas/Loading Cover"},
    {"LevelOneStart", "GamePlay", "before set Level_manager.LevelNum 1\nat 2.5 probe timescale\n",
     "Levels/Level 1"},
    {"DrivingLevelComplete",
     "GamePlay",
     "at 2.5 probe timescale\n",
     nullptr,
     {"gameComplete/Level Complete Panel"}},
    {"Intro", "Intro play", "at 3.0 probe timescale\n", "Canvas/Story"},
    {"IntroStoryTyped", "Intro play", "at 9.0 probe timescale\n", "Canvas/Story"},
    {"HeroPark", "Hero Park", "at 2.0 probe timescale\n", nullptr},
    {"Outpost", "Outpost", "at 2.0 probe timescale\n", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenOverlapTest, testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
