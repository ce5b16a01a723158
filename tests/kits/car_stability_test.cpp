// The car stays on its wheels: a crash at full speed does not roll it, and a
// car left on its side or roof is set back on its wheels where it lies. The
// car is built as the levels build theirs: its origin on the ground, its body
// above the wheels' axles, its weight acting below them.
#include "car_fixture.h"

#include <string>

using host::Key;
using host::Quat;
using host::Vec3;
using kits_test::CarTest;

namespace {

class StabilityTest : public CarTest {
protected:
    void build(const std::string& extra = "") {
        load(R"({"name": "crash", "objects": [
            {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [400, 1, 400]}]},
            {"name": "Control", "components": [{"type": "VehicleGameControl", "controlMode": 1}]},
            {"name": "Car", "position": [0, 0.2, 0], "components": [
                {"type": "Rigidbody", "mass": 1000},
                {"type": "BoxCollider", "center": [0, 1, 0], "size": [1.6, 1, 4]},
                {"type": "CarController", "centerOfMass": [0, -2, 0],
                 "wheels": ["Car/FL", "Car/FR", "Car/RL", "Car/RR"]}],
             "children": [
                {"name": "FL", "position": [-0.9, 0.84, 1.3]}, {"name": "FR", "position": [0.9, 0.84, 1.3]},
                {"name": "RL", "position": [-0.9, 0.84, -1.3]}, {"name": "RR", "position": [0.9, 0.84, -1.3]}]})" +
             extra + "]}");
        step(100);
    }
    float upY() { return car().transform().up().y; }
};

} // namespace

TEST_F(StabilityTest, AFullSpeedCrashIntoAWallLeavesItOnItsWheels) {
    struct Case {
        const char* what;
        float yaw; // of the wall; 0 faces the car square on
    };
    for (const Case c : {Case{"head on", 0}, Case{"at an angle", 20}}) {
        SCOPED_TRACE(c.what);
        open();
        build(R"(, {"name": "Wall", "position": [0, 2, 60], "rotation": [0, )" + std::to_string(c.yaw) +
              R"(, 0], "components": [{"type": "BoxCollider", "size": [60, 4, 2]}]})");
        world().input().keyDown(Key::UpArrow);
        float top = 0, lowest = 1;
        for (int i = 0; i < 300; ++i) {
            step();
            top = std::max(top, controller().speed());
            lowest = std::min(lowest, upY());
        }
        EXPECT_GT(top, controller().maxSpeed - 1); // it hit the wall at full speed
        EXPECT_LT(car().transform().position().z, 60);
        EXPECT_GT(lowest, 0.7f); // never tipped past 45 degrees
        EXPECT_GT(upY(), 0.99f);
        for (int w = 0; w < 4; ++w)
            EXPECT_TRUE(chassis().grounded(w)) << "wheel " << w;
    }
}

// On its side its low weight swings it back by itself; on its roof it stays
// until it is righted.
TEST_F(StabilityTest, ACarOnItsRoofIsRightedAfterTwoSecondsWhereItLies) {
    build();
    body().setPosition({5, 1.6f, 8});
    body().setRotation(Quat::euler(0, 30, 180));
    step(50); // settled where it lies, a second on its roof
    const Vec3 lying = car().transform().position();
    ASSERT_LT(upY(), 0.5f);
    int steps = 50;
    while (upY() < 0.5f && steps < 200) {
        step();
        ++steps;
    }
    // Righted at the first step past 2 s of 50 steps each.
    EXPECT_GE(steps, 100);
    EXPECT_LE(steps, 102);
    EXPECT_GT(upY(), 0.999f);
    const Vec3 at = car().transform().position();
    EXPECT_NEAR(at.x, lying.x, 0.05f);
    EXPECT_NEAR(at.z, lying.z, 0.05f);
    EXPECT_GT(at.y, 0.06f + 0.1f); // its wheels a little above the ground
    EXPECT_LT(at.y, 0.06f + 0.3f);
    EXPECT_NEAR(host::signedAngle(Vec3::forward(), car().transform().forward(), Vec3::up()), 30, 2);
    step(150); // drops onto its wheels and stays there
    EXPECT_GT(upY(), 0.99f);
    EXPECT_LT(body().velocity().magnitude(), 0.05f);
    EXPECT_NEAR(car().transform().position().x, lying.x, 0.1f);
    for (int w = 0; w < 4; ++w)
        EXPECT_TRUE(chassis().grounded(w)) << "wheel " << w;
}
