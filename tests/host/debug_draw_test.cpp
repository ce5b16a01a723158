/*
 * Checks where shapes drawn by a component go and how long they last. The component draws from its
 * start and update hooks; the headless recorder is read back after a step for order and expiry,
 * while a replacement sink counts the calls it receives.
 */
#include "engine/engine.h"
#include "engine/services/debug_draw_recorder.h"
#include "host/debug_draw.h"
#include "host/reflect.h"
#include "support/world_fixture.h"

#include <string>
#include <vector>

using testing_support::WorldTest;
using Kind = engine::DebugShape::Kind;

namespace {

// Draws a line every frame and, in its first frame, a sphere kept 0.1 s.
class Gizmo : public host::Component {
public:
    // Runs once, before the first update, so these two come first in the recorded order. The text
    // passes no duration and lasts a single frame.
    void start() override {
        world().debugDraw().sphere({0, 1, 0}, 0.5f, {0, 1, 0}, 0.1f);
        world().debugDraw().text({0, 2, 0}, "hello", {1, 1, 1});
    }
    void update() override {
        world().debugDraw().line({0, 0, 0}, {1, 0, 0}, {1, 0, 0});
        world().debugDraw().capsule({0, 0, 0}, {0, 2, 0}, 0.3f, {0, 0, 1});
        world().debugDraw().box({0, 0, 0}, {1, 2, 3}, {}, {1, 1, 0});
    }
};

} // namespace

TRIFORM_COMPONENT(Gizmo)

namespace {

// Dereferences debugShapes() without a check, so it needs the headless recorder still in place.
std::vector<Kind> kinds(const engine::Engine& e) {
    std::vector<Kind> out;
    for (const engine::DebugShape& s : e.debugShapes()->shapes())
        out.push_back(s.kind);
    return out;
}

TEST_F(WorldTest, TheHeadlessDebugDrawHoldsTheCurrentFramesShapes) {
    // Frames of 0.02 s make the sphere's 0.1 s about five frames: it is still there in frame 2 and
    // gone by frame 7.
    world().time().setTargetFrameRate(50);
    world().createObject("g").addComponent<Gizmo>();
    step();
    ASSERT_NE(engine().debugShapes(), nullptr);
    EXPECT_EQ(kinds(engine()),
              (std::vector<Kind>{Kind::Sphere, Kind::Text, Kind::Line, Kind::Capsule, Kind::Box}));
    // The indices below follow the order just asserted: 0 sphere, 1 text, 2 line, 4 box.
    const auto& shapes = engine().debugShapes()->shapes();
    EXPECT_EQ(shapes[1].text, "hello");
    EXPECT_FLOAT_EQ(shapes[0].radius, 0.5f);
    EXPECT_EQ(shapes[2].color, (host::Color{1, 0, 0}));
    EXPECT_FLOAT_EQ(shapes[4].b.z, 3);

    step(); // the sphere lasts 0.1 s; the text only its frame
    EXPECT_EQ(kinds(engine()), (std::vector<Kind>{Kind::Sphere, Kind::Line, Kind::Capsule, Kind::Box}));
    step(5);
    EXPECT_EQ(kinds(engine()), (std::vector<Kind>{Kind::Line, Kind::Capsule, Kind::Box}));
}

TEST_F(WorldTest, AShapeWithADurationOutlivesAPause) {
    world().createObject("g").addComponent<Gizmo>();
    step();
    // With a time scale of 0 game time stands still, so the 0.1 s does not run out in 100 frames.
    world().time().setTimeScale(0);
    step(100);
    EXPECT_EQ(kinds(engine()).front(), Kind::Sphere) << "its time is game time";
}

// What a front end installs: it receives every shape and each frame's start.
class CountingDraw : public host::DebugDraw {
public:
    int shapes = 0, frames = 0;
    void line(host::Vec3, host::Vec3, host::Color, float) override { ++shapes; }
    void box(host::Vec3, host::Vec3, host::Quat, host::Color, float) override { ++shapes; }
    void sphere(host::Vec3, float, host::Color, float) override { ++shapes; }
    void capsule(host::Vec3, host::Vec3, float, host::Color, float) override { ++shapes; }
    void text(host::Vec3, std::string_view, host::Color, float) override { ++shapes; }
    void beginFrame(double) override { ++frames; }
};

TEST_F(WorldTest, AFrontEndReplacesTheHeadlessDebugDraw) {
    auto draw = std::make_unique<CountingDraw>();
    // Taken before the move, because ownership passes to the engine and `draw` is empty
    // afterwards.
    CountingDraw* seen = draw.get();
    engine().installDebugDraw(std::move(draw));
    EXPECT_EQ(engine().debugShapes(), nullptr);
    world().createObject("g").addComponent<Gizmo>();
    step(3);
    EXPECT_EQ(seen->frames, 3);
    // Sphere and text once from start, then line, capsule and box in each of three frames: 2 + 9 =
    // 11.
    EXPECT_EQ(seen->shapes, 2 + 3 * 3);
}

} // namespace
