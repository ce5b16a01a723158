// What a front end gets of a run started the one way every run starts: the
// render view of "GamePlay" at its first frame, from the real content.
#include "run.h"

#include "host/game_object.h"
#include "host/transform.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string parentName(const host::GameObject& o) {
    const host::Transform* parent = o.transform().parent();
    return parent ? parent->gameObject().name() : "";
}

class GamePlayView : public testing::Test {
protected:
    GamePlayView() : run_(options(), app::Script{}, log_) { run_.step(); }

    static app::SessionOptions options() {
        app::SessionOptions o;
        o.content = testing_support::contentDir();
        o.settings = ":memory:";
        o.scene = "GamePlay";
        return o;
    }
    const host::ViewWidget* widget(const std::string& name) {
        for (const host::ViewWidget& w : view().widgets)
            if (w.name == name) return &w;
        return nullptr;
    }
    const host::RenderView& view() { return run_.view(640, 360); }

    std::ostringstream log_;
    app::Run run_;
};

TEST_F(GamePlayView, TheMainCameraSeesTheRobot) {
    ASSERT_TRUE(run_.started());
    EXPECT_EQ(view().frame, 1);
    ASSERT_NE(view().camera.object, nullptr);
    EXPECT_EQ(view().camera.object->name(), "Main Camera");
    EXPECT_EQ(view().camera.object->tag(), "MainCamera");
    EXPECT_EQ(view().camera.fieldOfView, 60);

    const host::GameObject* player = run_.world().findWithTag("Player");
    ASSERT_NE(player, nullptr);
    std::set<std::string> parts;
    for (const host::ViewRenderer& r : view().renderers) {
        const std::string owner = parentName(*r.object);
        EXPECT_NE(owner, "Lion Player") << "the inactive forms are not drawn";
        EXPECT_NE(owner, "Shell") << "nor the pooled bullets";
        if (owner != "Player") continue;
        parts.insert(r.object->name());
        EXPECT_TRUE(r.ridesBody) << r.object->name();
        EXPECT_TRUE(r.castsShadow) << r.object->name();
        EXPECT_LT((r.position - player->transform().position()).magnitude(), 2) << r.object->name();
    }
    EXPECT_EQ(parts, (std::set<std::string>{"Torso", "Head", "Visor", "Left Leg", "Right Leg", "Left Arm",
                                            "Right Arm"}));
    const auto ground =
        std::find_if(view().renderers.begin(), view().renderers.end(),
                     [](const host::ViewRenderer& r) { return r.object->name() == "Ground Model"; });
    ASSERT_NE(ground, view().renderers.end());
    EXPECT_FALSE(ground->castsShadow);
    EXPECT_FALSE(ground->ridesBody);
}

TEST_F(GamePlayView, TheHudIsLaidOutOnTheScreen) {
    // The loading cover has no rect of its own: it fills the screen.
    const host::ViewWidget* cover = widget("Loading Cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->rect, (host::UiRect{0, 0, 640, 360}));
    ASSERT_TRUE(cover->image);

    for (const char* name : {"Pause Button", "Fire", "Jump", "To Car"}) {
        const host::ViewWidget* w = widget(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->button) << name;
        EXPECT_TRUE(w->image) << name;
        EXPECT_GT(w->rect.w, 0) << name;
        EXPECT_GE(w->rect.x, 0) << name;
        EXPECT_LE(w->rect.x + w->rect.w, 640) << name;
        EXPECT_GE(w->rect.y, 0) << name;
        EXPECT_LE(w->rect.y + w->rect.h, 360) << name;
    }
    ASSERT_NE(widget("Score Text"), nullptr);
    EXPECT_TRUE(widget("Score Text")->text);
    ASSERT_NE(widget("Joystick"), nullptr);
    EXPECT_EQ(widget("Joystick")->stick, (host::Vec2{0, 0}));
    ASSERT_NE(widget("Health Bar"), nullptr);
    ASSERT_TRUE(widget("Health Bar")->image);
    EXPECT_EQ(widget("Health Bar")->image->sprite, "health bar");
    EXPECT_EQ(widget("Resume"), nullptr) << "the pause panel is hidden";
}

TEST(RunStart, AScriptThatQuitsBeforeTheStartRunsNothing) {
    app::SessionOptions o;
    o.content = testing_support::contentDir();
    o.settings = ":memory:";
    app::Command quit;
    quit.when = app::When::Before;
    quit.op = app::Op::Quit;
    app::Script script;
    script.commands.push_back(quit);
    std::ostringstream log;
    app::Run run(o, script, log);
    EXPECT_FALSE(run.started());
    EXPECT_EQ(run.world().roots().size(), 0u);
}

} // namespace
