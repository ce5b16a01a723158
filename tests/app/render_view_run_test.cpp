// What a front end gets of a run started the one way every run starts: the
// render view of "GamePlay" at its first frame, from the real content.
#include "run.h"

#include "flow/level_manager.h"
#include "flow/menu/change_robot.h"
#include "forms/transformation.h"
#include "host/game_object.h"
#include "host/transform.h"
#include "host/ui_layout.h"
#include "support/scene_run.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Steps real runs of the game and checks the render view they hand to a front end: the camera, the
// drawn parts and the laid-out widgets. The fixtures do their stepping in the constructor, so a
// test begins at the first frame of a level, or in the menu after several seconds. Drawn parts are
// picked out by the name of their parent or root object. The geometry helpers turn those parts
// into box corners, project them onto the screen and test lines of sight, and the checks on hidden
// robots and covering buttons rest on them.
std::string parentName(const host::GameObject& o) {
    const host::Transform* parent = o.transform().parent();
    return parent ? parent->gameObject().name() : "";
}

// Climbs to the topmost transform, so a part at any depth gives the same answer; an object without
// a parent is its own root.
std::string rootName(const host::GameObject& o) {
    const host::Transform* t = &o.transform();
    while (t->parent())
        t = t->parent();
    return t->gameObject().name();
}

class GamePlayView : public testing::Test {
protected:
    // One step brings the run to frame 1. The log is declared before the run because members are
    // built in that order and the run is given the log.
    GamePlayView() : run_(options(), app::Script{}, log_) { run_.step(); }

    static app::SessionOptions options() { return testing_support::sceneRun("GamePlay"); }
    // Returns null when the view holds no such widget, which is also how a test tells that
    // something is hidden.
    const host::ViewWidget* widget(const std::string& name) {
        for (const host::ViewWidget& w : view().widgets)
            if (w.name == name) return &w;
        return nullptr;
    }
    const host::RenderView& view() { return run_.view(640, 360); }

    std::ostringstream log_;
    app::Run run_;
};

// Each level's first frame, as the menu starts it.
class LevelStartView : public testing::TestWithParam<int> {
protected:
    // The comma expression sets the static level number while level_ is being initialised. Since
    // level_ is declared before run_, the number is in place by the time the run is built and
    // loads the scene.
    LevelStartView()
        : level_((Level_manager::LevelNum = GetParam(), GetParam())), run_(options(), app::Script{}, log_) {
        run_.step();
    }
    // The level number is static and outlives the fixture, so it is put back for whichever test
    // runs next in the same process.
    ~LevelStartView() override { Level_manager::LevelNum = 0; }

    static app::SessionOptions options() { return testing_support::sceneRun("GamePlay"); }

    // Must stay ahead of run_: its initialiser is what chooses the level.
    int level_;
    std::ostringstream log_;
    app::Run run_;
};

// Where `p` falls on the view's screen: x and y from -1 to 1 across it, z the depth.
host::Vec3 onScreen(const host::RenderView& view, host::Vec3 p) {
    const host::ViewCamera& c = view.camera;
    // Into the camera's own space, where z is the distance ahead. A point behind the camera has a
    // negative z and comes out mirrored in x and y, so callers must look at z as well.
    const host::Vec3 v = c.rotation.inverse() * (p - c.position);
    // The field of view is the vertical one; the width follows from the screen's shape. At 60
    // degrees the tangent is about 0.577, so 10 units ahead on a 640 by 360 screen the edges lie
    // about 5.8 up and 10.3 across.
    const float tanHalf = std::tan(c.fieldOfView * 0.5f * 3.14159265f / 180);
    return {v.x / (v.z * tanHalf * view.screenWidth / view.screenHeight), v.y / (v.z * tanHalf), v.z};
}

// Whether the segment from `a` to `b` passes through the renderer's box (a
// round mesh is taken as the box around it).
bool crosses(const host::ViewRenderer& r, host::Vec3 a, host::Vec3 b) {
    // Capsules and cylinders are two units tall at scale 1, the other meshes one, so their half
    // height is the whole y scale.
    const bool tall = r.mesh == host::PrimitiveMesh::Capsule || r.mesh == host::PrimitiveMesh::Cylinder;
    const host::Vec3 half{0.5f * r.scale.x, (tall ? 1 : 0.5f) * r.scale.y, 0.5f * r.scale.z};
    // Both ends are moved into the box's own space, where its sides line up with the axes and each
    // axis can be handled alone.
    const host::Vec3 la = r.rotation.inverse() * (a - r.position);
    const host::Vec3 lb = r.rotation.inverse() * (b - r.position);
    // The part of the segment still inside the box, as fractions of its length. Starting from 0 to
    // 1 leaves out a box that lies beyond either end.
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const float from = axis == 0 ? la.x : axis == 1 ? la.y : la.z;
        const float to = axis == 0 ? lb.x : axis == 1 ? lb.y : lb.z;
        const float h = axis == 0 ? half.x : axis == 1 ? half.y : half.z;
        const float d = to - from;
        // Along this axis the segment hardly moves, so dividing by d would be useless: it is
        // either outside the box for its whole length or not limited by this axis.
        if (std::abs(d) < 1e-6f) {
            if (std::abs(from) > h) return false;
            continue;
        }
        // Where the segment meets the two faces. Going from -2 to 2 through a half size of 0.5
        // gives 1.5 / 4 = 0.375 and 2.5 / 4 = 0.625.
        float t0 = (-h - from) / d, t1 = (h - from) / d;
        // A segment running towards the negative side meets the far face first.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        // The stretches on the axes no longer overlap, so there is no point inside on all of them
        // at once.
        if (enter > leave) return false;
    }
    return true;
}

// The corners of a renderer's box, in world space (a round mesh's box around it).
std::array<host::Vec3, 8> corners(const host::ViewRenderer& r) {
    std::array<host::Vec3, 8> out;
    // The three bits of c choose the side on x, y and z: 5 is binary 101, so plus x, minus y, plus
    // z.
    for (int c = 0; c < 8; ++c)
        out[static_cast<size_t>(c)] =
            r.position + r.rotation * host::Vec3{(c & 1 ? 0.5f : -0.5f) * r.scale.x,
                                                 (c & 2 ? 0.5f : -0.5f) * r.scale.y,
                                                 (c & 4 ? 0.5f : -0.5f) * r.scale.z};
    return out;
}

// Sorts the drawn parts by their direct parent and then checks them in the given view. The fatal
// checks leave only this function; the test that called it goes on with its next view.
void expectInClearView(const host::RenderView& view) {
    std::vector<const host::ViewRenderer*> robot, companion;
    for (const host::ViewRenderer& r : view.renderers) {
        const std::string owner = parentName(*r.object);
        if (owner == "Player") robot.push_back(&r);
        if (owner == "Dino") companion.push_back(&r);
    }
    // Torso, head, visor, two arms and two legs; with a part missing, the loop below would pass
    // without having looked at the whole robot.
    ASSERT_EQ(robot.size(), 7u);
    ASSERT_FALSE(companion.empty()) << "the companion is drawn";
    // Every corner of every part: the robot is in view whole.
    for (const host::ViewRenderer* part : robot)
        for (const host::Vec3& p : corners(*part)) {
            const host::Vec3 s = onScreen(view, p);
            // The depth matters first, since x and y mean nothing for a point behind the camera.
            // The limit of 0.9 leaves a twentieth of the screen free at each edge.
            EXPECT_GT(s.z, 0.5f) << part->object->name();
            EXPECT_LT(std::abs(s.x), 0.9f) << part->object->name();
            EXPECT_LT(std::abs(s.y), 0.9f) << part->object->name();
            // The line ends at the corner itself, so a companion standing behind the robot does
            // not count as hiding it.
            for (const host::ViewRenderer* c : companion)
                EXPECT_FALSE(crosses(*c, view.camera.position, p))
                    << c->object->name() << " hides " << part->object->name();
        }
    // The companion is in sight, beside the robot.
    EXPECT_TRUE(std::any_of(companion.begin(), companion.end(), [&](const host::ViewRenderer* c) {
        // The centre of a single part on the screen is enough here.
        const host::Vec3 s = onScreen(view, c->position);
        return s.z > 0 && std::abs(s.x) < 1 && std::abs(s.y) < 1;
    })) << "the companion is off the screen";
    // Nothing of the companion is drawn under the on-screen stick.
    const auto stick = std::find_if(view.widgets.begin(), view.widgets.end(),
                                    [](const host::ViewWidget& w) { return w.name == "Joystick"; });
    // Fatal, because the iterator is used in the loop below.
    ASSERT_NE(stick, view.widgets.end());
    for (const host::ViewRenderer* part : companion)
        for (int corner = 0; corner < 8; ++corner) {
            const host::Vec3 offset{(corner & 1 ? 0.5f : -0.5f) * part->scale.x,
                                    (corner & 2 ? 0.5f : -0.5f) * part->scale.y,
                                    (corner & 4 ? 0.5f : -0.5f) * part->scale.z};
            const host::Vec3 s = onScreen(view, part->position + part->rotation * offset);
            // From the range -1 to 1 into pixels, with y turned over because the screen counts
            // downwards: (0.5, 0.5) on 640 by 360 becomes (480, 90).
            const host::Vec2 pixel{(s.x + 1) / 2 * view.screenWidth, (1 - s.y) / 2 * view.screenHeight};
            // Without the depth test, a corner behind the camera could land under the stick by its
            // mirrored position.
            EXPECT_FALSE(s.z > 0 && stick->rect.contains(pixel))
                << part->object->name() << " is under the stick";
        }
}

TEST_P(LevelStartView, TheRobotIsInViewAndTheCompanionIsNotInTheWay) {
    ASSERT_TRUE(run_.started());
    // The level object must exist and be active, which shows that the number set by the fixture
    // chose it.
    const host::GameObject* level = run_.world().find("Levels/Level " + std::to_string(level_));
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->activeSelf());
    // At the first frame, and once the camera has swung in behind the robot.
    for (int settle : {0, 60}) {
        SCOPED_TRACE(settle);
        // The steps add to the one in the constructor, so the second round looks at the view after
        // 61 steps.
        for (int i = 0; i < settle; ++i)
            run_.step();
        // A phone held upright shows what the wide screen shows across its middle.
        for (const auto& [w, h] : {std::pair{640.0f, 360.0f}, {1080.0f, 2400.0f}}) {
            SCOPED_TRACE(h);
            expectInClearView(run_.view(w, h));
        }
    }
}

// The end of the range is left out, so this runs levels 1 to 10.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelStartView, testing::Range(1, 11));

TEST_F(GamePlayView, ATransitionIsDrawnWhileItRuns) {
    auto* switcher = run_.world().find("Transformation")->getComponent<Transformation>();
    // Asks for the view anew on every call, so the count belongs to the latest step.
    const auto drawn = [&](const std::string& parent) {
        int n = 0;
        for (const host::ViewRenderer& r : view().renderers)
            n += parentName(*r.object) == parent;
        return n;
    };
    EXPECT_EQ(drawn("To Car"), 0);
    switcher->TransformTocar();
    run_.step();
    // The robot alone has seven parts, so only a count above seven shows that the car's parts are
    // drawn too.
    EXPECT_GT(drawn("To Car"), 7) << "the robot's parts and the car's";
    EXPECT_EQ(drawn("Player"), 0);
    // 120 steps, or two seconds at 60 frames a second, and the transition must still be running.
    for (int i = 0; i < 60 * 2; ++i)
        run_.step();
    EXPECT_GT(drawn("To Car"), 7) << "half way";
}

TEST_F(GamePlayView, TheMainCameraSeesTheRobot) {
    ASSERT_TRUE(run_.started());
    EXPECT_EQ(view().frame, 1);
    ASSERT_NE(view().camera.object, nullptr);
    EXPECT_EQ(view().camera.object->name(), "Main Camera");
    EXPECT_EQ(view().camera.object->tag(), "MainCamera");
    EXPECT_EQ(view().camera.fieldOfView, 60);

    const host::GameObject* player = run_.world().findWithTag("Player");
    ASSERT_NE(player, nullptr);
    // Compared as a set, so the drawing order does not matter, while a missing or an extra name
    // fails.
    std::set<std::string> parts;
    for (const host::ViewRenderer& r : view().renderers) {
        const std::string owner = parentName(*r.object);
        EXPECT_NE(owner, "Lion Player") << "the inactive forms are not drawn";
        EXPECT_NE(owner, "Shell") << "nor the pooled bullets";
        // The checks below hold for the robot's direct children only; other objects may ride no
        // body or cast no shadow.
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
    // The loading cover has no rect of its own: it fills the screen above the help line.
    const host::ViewWidget* cover = widget("Loading Cover");
    ASSERT_NE(cover, nullptr);
    // The cover starts at the top left corner and ends where the help strip begins, so its height
    // is the strip's y.
    EXPECT_EQ(cover->rect, (host::UiRect{0, 0, 640, host::helpStrip(view().help, 640, 360).y}));
    ASSERT_TRUE(cover->image);

    for (const char* name : {"Pause Button", "Fire", "Jump", "To Car"}) {
        const host::ViewWidget* w = widget(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->button) << name;
        EXPECT_TRUE(w->image) << name;
        // A button needs some width and must lie wholly within the 640 by 360 screen, or it could
        // not be pressed everywhere it is drawn.
        EXPECT_GT(w->rect.w, 0) << name;
        EXPECT_GE(w->rect.x, 0) << name;
        EXPECT_LE(w->rect.x + w->rect.w, 640) << name;
        EXPECT_GE(w->rect.y, 0) << name;
        EXPECT_LE(w->rect.y + w->rect.h, 360) << name;
    }
    ASSERT_NE(widget("Score Text"), nullptr);
    EXPECT_TRUE(widget("Score Text")->text);
    ASSERT_NE(widget("Joystick"), nullptr);
    // Nothing has touched the stick yet, so it rests at zero.
    EXPECT_EQ(widget("Joystick")->stick, (host::Vec2{0, 0}));
    ASSERT_NE(widget("Health Bar"), nullptr);
    ASSERT_TRUE(widget("Health Bar")->image);
    EXPECT_EQ(widget("Health Bar")->image->sprite, "health bar");
    // Widgets of a hidden panel are left out of the view altogether, so the right answer is null.
    EXPECT_EQ(widget("Resume"), nullptr) << "the pause panel is hidden";
}

TEST(RunStart, AScriptThatQuitsBeforeTheStartRunsNothing) {
    app::SessionOptions o;
    o.content = testing_support::contentDir();
    o.settings = ":memory:";
    app::Command quit;
    // The command comes before the start instead of on a frame, so the run must end up not started
    // and its world without a single root object.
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

namespace {

// The menu once its loading cover has gone: both robots are drawn as the
// level's robot, in the shop's colour, and no button is drawn over either.
class MenuView : public testing::Test {
protected:
    // 60 * 4.4 is 264 steps, or 4.4 seconds at 60 frames a second, which gets past the loading
    // cover.
    MenuView() : run_(options(), app::Script{}, log_) {
        for (int i = 0; i < 60 * 4.4; ++i)
            run_.step();
    }
    static app::SessionOptions options() { return testing_support::sceneRun("mainmenu"); }
    // The drawn parts of the robot under the root `stand`.
    std::vector<const host::ViewRenderer*> robot(const char* stand, float width = 640, float height = 360) {
        // The parts point into the view the run holds; they are chosen by root, so it does not
        // matter how deep they sit under the stand.
        std::vector<const host::ViewRenderer*> parts;
        for (const host::ViewRenderer& r : run_.view(width, height).renderers)
            if (rootName(*r.object) == stand) parts.push_back(&r);
        return parts;
    }
    std::ostringstream log_;
    app::Run run_;
};

// The names of the two root objects that each carry a robot; the tests below run over both.
constexpr const char* kStands[] = {"Turntable", "Menu Stage"};

TEST_F(MenuView, TheRobotsAreTheLevelsRobot) {
    for (const char* stand : kStands) {
        std::set<std::string> names;
        for (const host::ViewRenderer* part : robot(stand)) {
            // The set drops repeats, so this checks which parts there are, not how many times each
            // is drawn.
            names.insert(part->object->name());
            EXPECT_EQ(part->mesh, host::PrimitiveMesh::Box) << stand << " " << part->object->name();
        }
        EXPECT_EQ(names, (std::set<std::string>{"Torso", "Head", "Visor", "Left Leg", "Right Leg", "Left Arm",
                                                "Right Arm"}))
            << stand;
    }
}

TEST_F(MenuView, TheShopRecoloursBothRobots) {
    // The torso's colour stands for the whole robot. A robot without one fails the test and yields
    // a default colour.
    auto torsoColour = [&](const char* stand) {
        for (const host::ViewRenderer* part : robot(stand))
            if (part->object->name() == "Torso") return part->material.texture;
        ADD_FAILURE() << stand << " has no torso";
        return host::Color{};
    };
    const host::Color before = torsoColour("Turntable");
    EXPECT_EQ(torsoColour("Menu Stage"), before);
    // Calls the shop's method directly, without a click on its button; the steps after it give the
    // change time to reach what is drawn.
    run_.world().find("Canvas/Menu Panel/Shop")->getComponent<ChangeRobot>()->NextTexture();
    for (int i = 0; i < 30; ++i)
        run_.step();
    const host::Color after = torsoColour("Turntable");
    // Without this check the test would also pass if the shop had changed neither robot.
    EXPECT_NE(after, before);
    EXPECT_EQ(torsoColour("Menu Stage"), after);
}

// The menu has no ground: a shadow is flattened onto where the ground would
// be, so a robot that casts one stands there, or its shadow floats across it.
TEST_F(MenuView, ARobotCastsShadowsOnlyStandingOnTheGround) {
    for (const char* stand : kStands) {
        // Starts far above any corner, so the first one replaces it.
        float lowest = 1e9f;
        bool shadow = false;
        for (const host::ViewRenderer* r : robot(stand)) {
            // One part that casts a shadow is enough to hold the whole robot to the ground.
            shadow = shadow || r->castsShadow;
            for (const host::Vec3& p : corners(*r))
                lowest = std::min(lowest, p.y);
        }
        // A robot without a shadow may stand at any height; one with a shadow must have its lowest
        // corner within 0.05 of zero.
        if (shadow) {
            EXPECT_NEAR(lowest, 0, 0.05f) << stand;
        }
    }
}

// On a wide screen and on an upright phone.
TEST_F(MenuView, NoButtonSitsOverTheRobots) {
    for (const auto& [width, height] : {std::pair{640.0f, 360.0f}, std::pair{1080.0f, 2400.0f}})
        for (const char* stand : kStands) {
            const std::vector<const host::ViewRenderer*> parts = robot(stand, width, height);
            // Asked for at the same size as in robot(), so the parts and the widgets belong to the
            // same layout.
            const host::RenderView& view = run_.view(width, height);
            ASSERT_FALSE(parts.empty()) << stand;
            // The robot's bounds in pixels, begun inside out so that the first corner sets all
            // four sides.
            float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
            for (const host::ViewRenderer* r : parts)
                for (const host::Vec3& p : corners(*r)) {
                    const host::Vec3 s = onScreen(view, p);
                    const float x = (s.x + 1) / 2 * view.screenWidth, y = (1 - s.y) / 2 * view.screenHeight;
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            EXPECT_GT(left, 0) << stand << " at " << width << "x" << height;
            EXPECT_LT(right, view.screenWidth) << stand << " at " << width << "x" << height;
            for (const host::ViewWidget& w : view.widgets) {
                if (!w.button) continue;
                // Two rectangles are apart when one lies wholly to the left, right, above or below
                // the other. Shared edges count as apart: a robot ending at 300 and a button
                // starting at 300 pass.
                const bool apart = w.rect.x + w.rect.w <= left || right <= w.rect.x ||
                                   w.rect.y + w.rect.h <= top || bottom <= w.rect.y;
                EXPECT_TRUE(apart) << w.name << " sits over the robot on " << stand << " at " << width << "x"
                                   << height;
            }
        }
}

} // namespace
