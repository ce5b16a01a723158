// The render view: which objects a front end draws, through which camera,
// and where.
#include "engine/content/content.h"
#include "engine/engine.h"
#include "host/game_object.h"
#include "host/line.h"
#include "host/material.h"
#include "host/physics.h"
#include "host/renderer.h"
#include "host/transform.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using testing_support::WorldTest;

class RenderViewTest : public WorldTest {
protected:
    // The default size is exactly 16:9, where the camera keeps its 60 degrees, and half of the
    // 1280 x 720 reference that the widget test relies on. The result is a reference and not a
    // copy, so take it again after a step or a call with another size.
    const host::RenderView& view(float width = 640, float height = 360) {
        return engine().renderView(width, height);
    }
    // Looks in the view for the default screen size, whatever size was asked for before. The first
    // widget with the name wins, and null means there is none, so a test should assert on the
    // pointer before using it.
    const host::ViewWidget* widget(const std::string& name) {
        for (const host::ViewWidget& w : view().widgets)
            if (w.name == name) return &w;
        return nullptr;
    }
};

struct CameraCase {
    const char* name;
    const char* objects; // the scene's objects
    const char* chosen;  // null: the fixed viewpoint
};

class CameraChoice : public RenderViewTest, public testing::WithParamInterface<CameraCase> {};

TEST_P(CameraChoice, FollowsTheTagsThenTheName) {
    // The case supplies only the entries of the list; the scene around them is the same for all
    // cases.
    load(std::string(R"({"name": "cameras", "objects": [)") + GetParam().objects + "]}");
    step();
    const host::ViewCamera& camera = view().camera;
    EXPECT_EQ(camera.fieldOfView, 60);
    if (!GetParam().chosen) {
        EXPECT_EQ(camera.object, nullptr);
        EXPECT_EQ(camera.position, (host::Vec3{1, 1.4f, 0}));
        return;
    }
    ASSERT_NE(camera.object, nullptr);
    EXPECT_EQ(camera.object->name(), GetParam().chosen);
    // The pose is the world pose: Eye is a child, and it is compared with its transform's
    // position() and not with a local offset.
    EXPECT_EQ(camera.position, camera.object->transform().position());
    EXPECT_EQ(camera.rotation, camera.object->transform().rotation());
}

// Together the cases fix the order of choice: an active object tagged MainCamera at any depth,
// then one tagged carcamera, then the first active root whose name ends in "Camera", then the
// fixed viewpoint. "Camera man" shows that the word at the start of a name is not enough, and
// Stage's child that a nested name does not count. The last argument turns the case's name into
// the test's name, so it may hold only letters and digits and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraChoice,
    testing::Values(
        // The main camera wins over the car camera and a name, wherever it sits.
        CameraCase{"MainCameraFirst",
                   R"({"name": "Side Camera"}, {"name": "Car Cam", "tag": "carcamera"},
                      {"name": "Rig", "children": [{"name": "Eye", "tag": "MainCamera", "position": [3, 4, 5]}]})",
                   "Eye"},
        CameraCase{"CarCameraNext",
                   R"({"name": "Side Camera"}, {"name": "Car Cam", "tag": "carcamera", "position": [0, 2, 0]},
                      {"name": "Off", "tag": "MainCamera", "active": false})",
                   "Car Cam"},
        // Only an active root counts by its name.
        CameraCase{
            "ActiveRootByName",
            R"({"name": "Old Camera", "active": false}, {"name": "Stage", "children": [{"name": "Camera"}]},
                      {"name": "Side Camera", "position": [7, 1, 0]}, {"name": "Last Camera"})",
            "Side Camera"},
        CameraCase{"NoneIsTheFixedViewpoint", R"({"name": "Stage", "children": [{"name": "Camera"}]},
                                                 {"name": "Camera man"})",
                   nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderViewTest, NarrowScreensWidenTheViewToKeepASixteenByNineExtentAcross) {
    load(R"({"name": "one", "objects": [{"name": "Camera", "tag": "MainCamera"}]})");
    step();
    // The angle is vertical. Below 16:9 it grows until tan(angle / 2) * width / height equals
    // tan(30) * 16 / 9, about 1.026. For 1280 x 960 that gives tan(angle / 2) = 1.026 / 1.333 =
    // 0.770, so half the angle is 37.59 degrees and the whole 75.18. Wider screens keep 60 and
    // simply show more at the sides, and a screen of no size keeps 60 too.
    const struct {
        float width, height, degrees;
    } cases[] = {{1280, 720, 60}, {2400, 1080, 60}, {1280, 960, 75.18f}, {1080, 2400, 132.65f}, {0, 0, 60}};
    for (const auto& c : cases) {
        const float fov = view(c.width, c.height).camera.fieldOfView;
        EXPECT_NEAR(fov, c.degrees, 0.01f) << c.width << "x" << c.height;
        // Testing the height first keeps the 0 x 0 case from dividing by zero.
        if (c.height > 0 && c.width / c.height < 16.0f / 9) {
            const float across = std::tan(fov / 2 * 3.14159265f / 180) * c.width / c.height;
            EXPECT_NEAR(across, std::tan(30 * 3.14159265f / 180) * 16 / 9, 1e-4f);
        }
    }
}

TEST_F(RenderViewTest, FragmentsAreNamedBoxesWithoutARenderer) {
    // Each object left out breaks one condition: Painted has a renderer, "Rock fragments" does not
    // end in "fragment", Round has a sphere for its collider, and Gone is inactive. Chip shows
    // that children count as well as roots.
    load(R"({"name": "broken", "objects": [
      {"name": "Rock fragment", "position": [1, 2, 3],
       "components": [{"type": "BoxCollider", "size": [0.5, 0.25, 2]}, {"type": "Rigidbody"}]},
      {"name": "Painted fragment", "components": [{"type": "BoxCollider"}, {"type": "Renderer"}]},
      {"name": "Rock fragments", "components": [{"type": "BoxCollider"}]},
      {"name": "Round fragment", "components": [{"type": "SphereCollider"}]},
      {"name": "Gone fragment", "active": false, "components": [{"type": "BoxCollider"}]},
      {"name": "Pile", "children": [{"name": "Chip fragment", "components": [{"type": "BoxCollider"}]}]}
    ]})");
    step();
    std::vector<std::string> names;
    for (const host::ViewFragment& f : view().fragments)
        names.push_back(f.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Rock fragment", "Chip fragment"}));
    const host::ViewFragment& rock = view().fragments[0];
    EXPECT_EQ(rock.size, (host::Vec3{0.5f, 0.25f, 2}));
    EXPECT_TRUE(rock.ridesBody);
    // Neither Chip nor its parent Pile has a Rigidbody, while Rock carries its own.
    EXPECT_FALSE(view().fragments[1].ridesBody);
    // The painted one is drawn by its renderer.
    ASSERT_EQ(view().renderers.size(), 1u);
    EXPECT_EQ(view().renderers[0].object->name(), "Painted fragment");
}

TEST_F(RenderViewTest, RenderersLinesAndShadows) {
    load(R"({"name": "things", "objects": [
      {"name": "Crate", "position": [0, 1, 0], "scale": [2, 2, 2], "components": [{"type": "Renderer"}]},
      {"name": "Floor", "components": [{"type": "Renderer", "mesh": "plane"}]},
      {"name": "Slab", "position": [0, -1, 0], "components": [{"type": "Renderer"}]},
      {"name": "Unseen", "components": [{"type": "Renderer", "mesh": "none"}]},
      {"name": "Off", "components": [{"type": "Renderer", "enabled": false}]},
      {"name": "Car", "components": [{"type": "Rigidbody", "isKinematic": true}],
       "children": [{"name": "Wheel", "position": [1, 0, 0], "components": [{"type": "Renderer", "mesh": "cylinder"}]}]},
      {"name": "Rope", "components": [{"type": "Line", "start": [0, 0, 0], "end": [0, 0, 4], "startWidth": 0.2,
                                       "endWidth": 0.4}, {"type": "Renderer"}]},
      {"name": "Bare Rope", "components": [{"type": "Line", "end": [1, 0, 0]}]}
    ]})");
    // The crate's renderer keeps a bare pointer to `paint`, and `paint` one to `red`, so both
    // locals have to live for as long as the view is read.
    host::Material paint("Paint", {0.5f, 1, 1, 0.5f});
    const host::Texture red("Red", {1, 0, 0, 1});
    paint.setMainTexture(&red);
    object("Crate").getComponent<host::Renderer>()->material = &paint;
    step();

    std::vector<std::string> names;
    for (const host::ViewRenderer& r : view().renderers)
        names.push_back(r.object->name());
    // Unseen has the mesh "none" and Off is disabled. Rope has a renderer too, but it appears
    // among the lines, with hasRenderer set, and not here.
    EXPECT_EQ(names, (std::vector<std::string>{"Crate", "Floor", "Slab", "Wheel"}));
    const host::ViewRenderer& crate = view().renderers[0];
    EXPECT_EQ(crate.mesh, host::PrimitiveMesh::Box);
    EXPECT_EQ(crate.position, (host::Vec3{0, 1, 0}));
    EXPECT_EQ(crate.scale, (host::Vec3{2, 2, 2}));
    EXPECT_TRUE(crate.material.present);
    EXPECT_EQ(crate.material.color, paint.color());
    // The material's colour and its texture's colour are handed over separately; the view does not
    // multiply them.
    EXPECT_EQ(crate.material.texture, red.color());
    EXPECT_FALSE(view().renderers[1].material.present);
    // The crate just reaches the ground and casts; the plane and the sunk slab are the ground.
    EXPECT_TRUE(crate.castsShadow);
    // The crate is 2 high around y = 1, so it spans 0 to 2 and rises above the ground. The slab is
    // 1 high around y = -1, spans -1.5 to -0.5 and stays wholly below it.
    EXPECT_FALSE(view().renderers[1].castsShadow);
    EXPECT_FALSE(view().renderers[2].castsShadow);
    EXPECT_FALSE(crate.ridesBody);
    EXPECT_TRUE(view().renderers[3].ridesBody) << "a kinematic body moves its children";
    EXPECT_EQ(view().renderers[3].position, (host::Vec3{1, 0, 0}));

    ASSERT_EQ(view().lines.size(), 2u);
    const host::ViewLine& rope = view().lines[0];
    EXPECT_EQ(rope.end, (host::Vec3{0, 0, 4}));
    EXPECT_FLOAT_EQ(rope.startWidth, 0.2f);
    EXPECT_FLOAT_EQ(rope.endWidth, 0.4f);
    EXPECT_TRUE(rope.hasRenderer);
    EXPECT_FALSE(view().lines[1].hasRenderer);

    // The next frame shows what moved in it.
    object("Crate").transform().setPosition({5, 1, 0});
    // The view belongs to the last finished frame, so a move made between steps must not show
    // until the next one.
    EXPECT_EQ(view().renderers[0].position, (host::Vec3{0, 1, 0})) << "the frame it shows is over";
    step();
    EXPECT_EQ(view().renderers[0].position, (host::Vec3{5, 1, 0}));
    EXPECT_EQ(view().frame, world().time().frameCount());
}

// 60 frames a second over 50 steps: a body at constant speed is drawn one
// step behind the frame's time, so it moves evenly, while game code reads
// the pose of the last step, which stands still every sixth frame.
TEST_F(RenderViewTest, BodiesAreDrawnBetweenTheirLastTwoSteps) {
    load(R"({"name": "roll", "objects": [
      {"name": "Ball", "components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "useGravity": false}],
       "children": [{"name": "Shell", "position": [0, 1, 0], "components": [{"type": "Renderer"}]}]}
    ]})");
    // Frames of 1/60 s against steps of 0.02 s never line up one to one, which is what makes the
    // drawn pose differ from the simulated one.
    world().time().setTargetFrameRate(60);
    host::Rigidbody& ball = *object("Ball").getComponent<host::Rigidbody>();
    ball.setVelocity({1, 0, 0});
    int repeats = 0;
    float lastSimulated = 0;
    for (int frame = 1; frame <= 24; ++frame) {
        step();
        const float simulated = object("Ball").transform().position().x;
        // At speed 1 each step moves the ball by 0.02, so its x divided by 0.02 is the number of
        // steps taken. Rounding absorbs the float error.
        const int steps = static_cast<int>(std::lround(simulated / 0.02f));
        EXPECT_NEAR(simulated, 0.02f * static_cast<float>(steps), 1e-5f) << "game code reads the step's pose";
        if (frame > 1 && simulated == lastSimulated) ++repeats;
        lastSimulated = simulated;
        // Before the second step there are no two stepped poses to draw between.
        if (steps < 2) continue;
        // The last two steps and the part of the next one the frame has reached.
        const double remainder = frame / 60.0 - 0.02 * steps;
        // Starts from the step before the last and adds the fraction of a step that the frame has
        // run past the last one. In frame 4 the time is 0.0667 and 3 steps are done, so the
        // remainder is 0.0067 and the ball is drawn at 0.04 + 0.0067 = 0.0467, though game code
        // reads 0.06.
        const double drawn = 0.02 * (steps - 1) + 0.02 * (remainder / 0.02);
        ASSERT_EQ(view().renderers.size(), 1u);
        const host::ViewRenderer& shell = view().renderers[0];
        EXPECT_TRUE(shell.ridesBody);
        EXPECT_NEAR(shell.position.x, drawn, 1e-4) << "frame " << frame;
        // The same place worked out without the step count: 4 / 60 - 0.02 is again 0.0467. It
        // grows by 1/60 every frame, even in one that takes no step.
        EXPECT_NEAR(shell.position.x, frame / 60.0 - 0.02, 1e-4) << "even steps of 1/60 s";
        EXPECT_NEAR(shell.position.y, 1, 1e-5);
    }
    // 24 frames last 0.4 s, which is 20 steps, so 4 frames take none. The first of them is frame
    // 1, which the loop does not count because it has no earlier frame to compare with.
    EXPECT_EQ(repeats, 3) << "one frame in six takes no step";
}

// A renderer's own size and centre ride its object's pose and scale; a shape
// around the camera (the player's body seen from its eyes) is left out.
TEST_F(RenderViewTest, RenderersCarryTheirOwnSizeAndHideAroundTheCamera) {
    // Body and Beside hold the same capsule. Body stands at the camera's x and z and so encloses
    // the eye, while Beside is one unit away and must still be drawn.
    load(R"({"name": "sized", "objects": [
      {"name": "Wall", "position": [0, 1.5, 6], "rotation": [0, 90, 0], "scale": [2, 1, 1], "components": [
        {"type": "Renderer", "size": [10, 3, 0.6], "center": [1, 0, 0]}]},
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Renderer", "size": [60, 1, 60]}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [20, 1.6, 0]},
      {"name": "Body", "position": [20, 0, 0], "components": [
        {"type": "Renderer", "mesh": "capsule", "center": [0, 1, 0], "size": [0.8, 1, 0.8]}]},
      {"name": "Beside", "position": [21, 0, 0], "components": [
        {"type": "Renderer", "mesh": "capsule", "center": [0, 1, 0], "size": [0.8, 1, 0.8]}]}
    ]})");
    step();
    std::vector<std::string> names;
    for (const host::ViewRenderer& r : view().renderers)
        names.push_back(r.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Wall", "Floor", "Beside"}));
    const host::ViewRenderer& wall = view().renderers[0];
    // The object's scale times the renderer's size, axis by axis: 2 * 10, 1 * 3 and 1 * 0.6.
    EXPECT_EQ(wall.scale, (host::Vec3{20, 3, 0.6f}));
    // The centre is in the object's space: scaled by 2 along its x, turned to the world's -z.
    EXPECT_NEAR(wall.position.x, 0, 1e-5f);
    EXPECT_NEAR(wall.position.z, 4, 1e-5f);
    // A long wall standing on the ground casts; a wide floor is the ground.
    EXPECT_TRUE(wall.castsShadow);
    // The floor is 1 high around y = -0.5, so its top is level with the ground at 0, while the
    // wall reaches from 0 up to 3.
    EXPECT_FALSE(view().renderers[1].castsShadow);
}

TEST_F(RenderViewTest, WidgetsCarryTheirRectsAndWhatTheyShow) {
    // The canvas object is a widget as well, so this scene has six: HUD, Go, Words, Quiet, Name
    // and Stick.
    load(R"({"name": "hud", "objects": [
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Go", "components": [
          {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [200, 100]},
          {"type": "Image", "fillAmount": 1.5, "color": [1, 0, 0, 1]}, {"type": "Button"}],
         "children": [{"name": "Words", "components": [{"type": "Text", "text": "Go!", "fontSize": 20}]}]},
        {"name": "Quiet", "components": [{"type": "RectTransform"}, {"type": "Button"},
                                         {"type": "Image", "enabled": false}]},
        {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "InputField", "text": "Ada",
                                                                    "interactable": false}]},
        {"name": "Stick", "components": [{"type": "RectTransform"}, {"type": "OnScreenJoystick"}]}]}
    ]})");
    step();
    const host::ViewWidget* go = widget("Go");
    ASSERT_NE(go, nullptr);
    // A 1280 x 720 reference on 640 x 360: half size, in the bottom-right corner.
    EXPECT_EQ(go->rect, (host::UiRect{540, 310, 100, 50}));
    EXPECT_FLOAT_EQ(go->scale, 0.5f);
    ASSERT_TRUE(go->image);
    // The fill amount is passed on as the scene gives it, even above 1, so whoever draws the image
    // has to expect such values.
    EXPECT_FLOAT_EQ(go->image->fill, 1.5f);
    EXPECT_EQ(go->image->color, (host::Color{1, 0, 0, 1}));
    EXPECT_TRUE(go->button);
    // Go has no Text of its own kind beside the Button; the one in its child Words is what counts.
    // Quiet, a button without such a child, gives false below.
    EXPECT_TRUE(go->hasOwnText);
    const host::ViewWidget* words = widget("Words");
    ASSERT_NE(words, nullptr);
    ASSERT_TRUE(words->text);
    EXPECT_EQ(words->text->text, "Go!");
    EXPECT_EQ(words->text->fontSize, 20);
    // `parent` is an index into the same widget list and not a pointer, so it is only good for the
    // view it came from.
    EXPECT_EQ(view().widgets[static_cast<std::size_t>(words->parent)].name, "Go");

    const host::ViewWidget* quiet = widget("Quiet");
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(quiet->image) << "a disabled image shows nothing";
    EXPECT_FALSE(quiet->hasOwnText);
    ASSERT_TRUE(widget("Name")->field);
    EXPECT_EQ(widget("Name")->field->text, "Ada");
    EXPECT_FALSE(widget("Name")->field->interactable);

    // The joystick's kind is found by its registered name and its value set through the reflected
    // field, so the test needs no header for it. If no field were called "stick", nothing would be
    // set and the comparison below would fail.
    host::Component* stick = object("HUD/Stick").getComponent(*host::findType("OnScreenJoystick"));
    for (const host::FieldInfo& f : stick->type().fields)
        if (f.name == "stick") f.set(stick, host::Value(host::Vec2{0.5f, -1}));
    step();
    ASSERT_TRUE(widget("Stick")->stick);
    EXPECT_EQ(*widget("Stick")->stick, (host::Vec2{0.5f, -1}));

    // Another screen lays them out again, in the same frame.
    EXPECT_EQ(view(1280, 720).widgets.size(), 6u);
    // widget() asks for the default size again, so this also shows that the larger layout leaves
    // nothing behind.
    EXPECT_EQ(widget("Go")->rect, (host::UiRect{540, 310, 100, 50})) << "back on 640 x 360";
    EXPECT_EQ(view(1280, 720).screenWidth, 1280);
    // A screen without any area gives an empty widget list.
    EXPECT_TRUE(engine().renderView(0, 0).widgets.empty());
}

TEST_F(RenderViewTest, HoldsTheDebugDrawsCurrentShapes) {
    load(R"({"name": "empty", "objects": []})");
    // Both shapes are added before the step and must still be in the view after it, in the order
    // they were added.
    world().debugDraw().sphere({1, 2, 3}, 0.5f, {0, 1, 0, 1}, 1);
    world().debugDraw().text({0, 1, 0}, "here", {1, 1, 1, 1}, 1);
    step();
    ASSERT_EQ(view().debugShapes.size(), 2u);
    EXPECT_EQ(view().debugShapes[0].kind, host::DebugShape::Kind::Sphere);
    EXPECT_EQ(view().debugShapes[1].text, "here");
}

} // namespace

namespace {

TEST_F(RenderViewTest, ShowsTheActiveScenesHelpLine) {
    load(R"({"name": "keys", "help": "W A S D move  F1 overlay", "objects": []})");
    step();
    EXPECT_EQ(view().help, "W A S D move  F1 overlay");
    // The second scene leaves "help" out, so a line kept from the first one would show up here.
    load(R"({"name": "quiet", "objects": []})");
    step();
    EXPECT_EQ(view().help, "") << "a scene without one shows none";
}

// The keyboard scenes list their own keys; the phone game keeps its line.
TEST(SceneHelp, EachSceneOfTheContentNamesItsKeys) {
    const auto content = engine::Content::open(testing_support::contentDir());
    for (const auto& [scene, words] :
         {std::pair{"Hero Park", "double tap W A S D evade"}, std::pair{"Outpost", "Q R lean"},
          std::pair{"GamePlay", "A robot>car"}, std::pair{"mainmenu", "F1 overlay"}}) {
        // The assertion has to come before the entry is dereferenced, and it ends the test at the
        // first scene that is not found.
        const engine::SceneEntry* entry = content->findScene(scene);
        ASSERT_NE(entry, nullptr) << scene;
        // The text is copied out, so it does not depend on how long the parsed scene lives. Only a
        // part of it is searched for, which leaves the rest of the line free to change.
        const std::string help = content->parse(*entry)->help;
        EXPECT_NE(help.find(words), std::string::npos) << scene << ": " << help;
    }
}

} // namespace
