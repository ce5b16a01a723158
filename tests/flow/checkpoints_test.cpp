// Driving goals: the checkpoint chain with its guide ball, the pointer arrow's
// fade and the finish zone's parking count.
#include "engine/engine.h"
#include "flow/checkpoints/check_points.h"
#include "flow/checkpoints/game_finish.h"
#include "flow/checkpoints/move_glowing_ball.h"
#include "flow/checkpoints/pointin_arrow.h"
#include "flow/level_manager.h"
#include "flow_fixture.h"
#include "host/material.h"
#include "host/renderer.h"

using flow_testing::GameTest;

namespace {

// A kinematic box that the test moves.
std::string mover(const std::string& name, const std::string& tag, host::Vec3 at) {
    // The fragment is spliced into a scene's JSON text as it stands, so a name or tag must hold no
    // quotes or backslashes. The body is kinematic, so the object stays where setPosition puts it
    // and does not fall between steps.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(at.x) +
           ", " + std::to_string(at.y) + ", " + std::to_string(at.z) +
           R"(], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]})";
}

// Checkpoint n stands at z = 10n and is 1 deep along z, so a mover put 5 past it is clear of it
// and still short of the next one.
std::string checkpoint(int n, bool active, bool last, float speed) {
    return R"({"name": "CP)" + std::to_string(n) + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "position": [0, 0, )" + std::to_string(n * 10) +
           R"(], "components": [{"type": "BoxCollider", "size": [4, 4, 1], "isTrigger": true},
            {"type": "Check_points", "cpGroup": "Chain", "GlowingBall": "Ball", "wellDone": "Well Done", "speed": )" +
           std::to_string(speed) + R"(, "lastcheckpoint": )" + (last ? "true" : "false") + "}]}";
}

// CP1 alone starts active, which makes an open CP2 or CP3 the work of the chain itself. The speeds
// differ (0.5, 1, 2) so that the ball's step shows which checkpoint set it last. Both movers start
// away from the triggers, the car at z = -20 and the traffic at x = 20.
const std::string kChain = R"({"name": "GamePlay", "objects": [
    {"name": "Ball", "components": [{"type": "move_glowing_ball"}]},
    {"name": "Chain", "children": [)" +
                           checkpoint(1, true, false, 0.5f) + "," + checkpoint(2, false, false, 1) + "," +
                           checkpoint(3, false, true, 2) + R"(,
        {"name": "Beyond", "active": false}]},
    {"name": "Well Done", "active": false},
    {"name": "gameComplete", "children": [{"name": "Complete Panel", "active": false}]},
    )" + mover("Car", "Player", {0, 0, -20}) +
                           "," + mover("Traffic", "TrafficCar", {20, 0, 0}) + "]}";

class CheckpointTest : public GameTest {
protected:
    // Puts the mover on the spot for two frames and then 5 beyond it for two more, so a trigger
    // there sees it come and go. After z = 10 it rests at 15, between CP1 and CP2, and cannot set
    // off the one that has just opened.
    void pass(const std::string& who, float z) {
        object(who).transform().setPosition({0, 0, z});
        step(2);
        object(who).transform().setPosition({0, 0, z + 5});
        step(2);
    }
    bool open(int n) { return object("Chain/CP" + std::to_string(n)).activeSelf(); }
    move_glowing_ball& ball() { return *object("Ball").getComponent<move_glowing_ball>(); }
};

TEST_F(CheckpointTest, TheChainOpensInOrderForThePlayerOnly) {
    load(kChain);
    step();
    EXPECT_EQ(world().time().targetFrameRate(), 50) << "the ball paces the level";
    EXPECT_EQ(ball().target.get(), &object("Chain/CP1").transform());
    EXPECT_EQ(ball().step, 0.5f);
    // Traffic goes first, while CP1 is still open, because the car's pass closes CP1 and would
    // leave nothing to ignore.
    pass("Traffic", 10);
    EXPECT_TRUE(open(1)) << "traffic passes through without effect";
    EXPECT_FALSE(open(2));
    pass("Car", 10);
    EXPECT_FALSE(open(1));
    EXPECT_TRUE(open(2));
    EXPECT_EQ(ball().target.get(), &object("Chain/CP2").transform())
        << "the newest checkpoint re-aims the ball";
    EXPECT_EQ(ball().step, 1.0f);
    pass("Traffic", 20);
    EXPECT_TRUE(open(2));
}

TEST_F(CheckpointTest, TheLastCheckpointRaisesTheLockAndEndsTheLevelLater) {
    // With the level number at 4, the expected lock of 5 is one above the level. Adding one to the
    // old lock would give 4, so the two rules cannot be confused.
    settings().setInt("lock", 3);
    settings().setInt("coins", 40);
    // LevelNum is static and outlives any scene, which is why the fixture registers a reset to 0
    // for it.
    Level_manager::LevelNum = 4;
    load(kChain);
    step();
    pass("Car", 10);
    pass("Car", 20);
    // The car is left on the last checkpoint instead of using pass(), whose four frames would blur
    // the count towards the delayed ending.
    object("Car").transform().setPosition({0, 0, 30});
    step(2);
    EXPECT_EQ(settings().getInt("lock"), 5);
    EXPECT_EQ(settings().getInt("coins"), 40) << "no reward for driving";
    EXPECT_TRUE(object("Well Done").activeSelf());
    EXPECT_FALSE(open(3));
    EXPECT_TRUE(object("Chain/Beyond").activeSelf()) << "the child after the last one opens as well";
    step(70); // 1.44 s at 50 frames per second
    EXPECT_FALSE(object("gameComplete/Complete Panel").activeSelf());
    EXPECT_EQ(world().time().timeScale(), 1);
    // The car was placed 72 frames ago at the check above (1.44 s) and 77 frames ago after this
    // step (1.54 s), so the panel has to open between those two times.
    step(5);
    EXPECT_TRUE(object("gameComplete/Complete Panel").activeSelf());
    EXPECT_TRUE(log().contains("gamefinish"));
    EXPECT_EQ(world().time().timeScale(), 0);
    EXPECT_EQ(world().audio().masterVolume(), 0);
    // The settings live in a file, so the raised lock must be readable again in a new run.
    restart();
    EXPECT_EQ(settings().getInt("lock"), 5);
}

TEST_F(CheckpointTest, TheBallMovesAFixedDistancePerFrame) {
    struct Case {
        float step;
        // A step of 0.5 gives z = 0.5, while 1000 would overshoot the target at z = 5 and is cut
        // to 5.
        float zAfterOneFrame;
    } cases[] = {{0, 0}, {0.5f, 0.5f}, {1000, 5}};
    // Loading the scene again for each case puts the ball back at the origin with no rotation,
    // which both checks below rely on.
    for (const Case& c : cases) {
        load(R"({"name": "GamePlay", "objects": [{"name": "Target", "position": [0, 0, 5]},
            {"name": "Ball", "components": [{"type": "move_glowing_ball", "target": "Target", "step": )" +
             std::to_string(c.step) + "}]}]}");
        step();
        const host::Transform& ball = object("Ball").transform();
        EXPECT_EQ(ball.position(), host::Vec3(0, 0, c.zAfterOneFrame)) << c.step;
        // Nine more frames make ten in all, hence the 10 degrees expected below.
        step(9);
        EXPECT_NEAR(ball.eulerAngles().y, 10, 1e-3f) << "one degree a frame, moving or not";
        if (c.step == 0) {
            EXPECT_EQ(ball.position(), host::Vec3::zero());
        }
        if (c.step > 5) {
            EXPECT_EQ(ball.position(), host::Vec3(0, 0, 5)) << "it stops on the target";
        }
    }
}

TEST_F(GameTest, TheArrowFadesWithDistanceUnclamped) {
    engine().assets().add<host::Material>("arrow glow");
    host::Material& glow = *engine().assets().findMutable<host::Material>("arrow glow");
    // From 10 outwards the alpha is the scene's transperancyValue, 0.3. Inside that it is
    // MinDistance divided by the distance: 2 / 9.99 is about 0.2, and 2 / 1 gives 2, with no upper
    // limit.
    struct Case {
        float distance;
        float alpha;
    } cases[] = {
        {25, 0.3f},
        {10, 0.3f},         // exactly at the edge: the far value
        {9.99f, 2 / 9.99f}, // just inside: the near rule
        {1, 2},             // nearer than MinDistance: past 1
        {0, 0.7f},          // on the target: left as it was
    };
    for (const Case& c : cases) {
        // The material is an asset and outlives each load, so its colour is set afresh. Otherwise
        // the last case, which expects an untouched 0.7, would find the 2 left by the case before.
        glow.setColor({0.2f, 0.4f, 0.6f, 0.7f});
        load(R"({"name": "GamePlay", "objects": [{"name": "Target", "position": [)" +
             std::to_string(c.distance) +
             R"(, 0, 0]}, {"name": "Arrow", "components": [{"type": "PointinArrow", "target": "Target",
                "transperancyValue": 0.3, "MinDistance": 2, "m": "arrow glow"}, {"type": "Renderer", "material": "arrow glow"}]},
            {"name": "Other arrow", "components": [{"type": "Renderer", "material": "arrow glow", "mesh": "cylinder"}]}]})");
        step();
        PointinArrow& arrow = *object("Arrow").getComponent<PointinArrow>();
        EXPECT_FLOAT_EQ(arrow.Dist, c.distance);
        // The colour is read through another object's renderer, which shows that the fade changes
        // the shared material and not a copy owned by the arrow.
        const host::Material* seen = object("Other arrow").getComponent<host::Renderer>()->material;
        EXPECT_FLOAT_EQ(seen->color().a, c.alpha) << c.distance;
        EXPECT_EQ(seen->color().r, 0.2f);
        EXPECT_EQ(seen->color().b, 0.6f);
        // At distance 0 there is no direction to the target, so the heading is checked in the
        // other cases alone.
        if (c.distance > 0) {
            EXPECT_NEAR(host::distance(object("Arrow").transform().forward(), {1, 0, 0}), 0, 1e-5f)
                << "it points at the target";
        }
    }
}

TEST_F(GameTest, AnyColliderLeavingTheFinishZoneResetsTheParkingCount) {
    load(R"({"name": "GamePlay", "objects": [
        {"name": "Zone", "components": [{"type": "BoxCollider", "size": [10, 4, 10], "isTrigger": true}, {"type": "GAME_FINISH"}]},
        )" +
         mover("parking sensor", "Untagged", {0, 0, 0}) + "," + mover("Bumper", "Untagged", {2, 0, 0}) +
         "]}");
    world().time().setTargetFrameRate(50); // one physics step a frame
    // Sensor and bumper are both "Untagged", so the tag cannot be what sets them apart for the
    // zone.
    GAME_FINISH& zone = *object("Zone").getComponent<GAME_FINISH>();
    step(3);
    const int counted = zone.count();
    EXPECT_GT(counted, 0);
    // One physics step a frame gives ten counts for the sensor; had the bumper counted too, the
    // gain would be 20.
    step(10);
    EXPECT_EQ(zone.count(), counted + 10) << "the sensor only: the bumper stays uncounted";
    // The sensor is still inside and is counted in this step, but the bumper's exit is handled
    // afterwards and brings the count back to 0. The next step then starts again from 1.
    object("Bumper").transform().setPosition({40, 0, 0});
    step();
    EXPECT_EQ(zone.count(), 0) << "the exits of a step come after its stays";
    step();
    EXPECT_EQ(zone.count(), 1);
    EXPECT_TRUE(log().contains("exiting"));
    EXPECT_TRUE(log().contains("staying"));
    // Now the sensor itself leaves; its exit resets the count and nothing is left inside to raise
    // it again.
    object("parking sensor").transform().setPosition({0, 0, 40});
    step(3);
    EXPECT_EQ(zone.count(), 0);
}

} // namespace
