/*
 * Checks how a joystick becomes a speed and a turn relative to the camera, and how a walker's
 * animator receives them. The table tests feed the conversion directly with a camera and a root
 * object; the scene tests run the component and read the "Speed" and "Direction" parameters back.
 * They also fix what happens without a main camera, where the component stays enabled, and without
 * an animator, where it disables itself. A last test covers tyres that turn per physics step.
 */
#include "engine/engine.h"
#include "forms/locomotion_player.h"
#include "host/animation.h"
#include "kits/joystick/joystick_locomotion.h"
#include "support/world_fixture.h"

using testing_support::WorldTest;

namespace {

class LocomotionTest : public WorldTest {
protected:
    // The controller has parameters but no layers or states, since the tests read the two floats
    // and play no animation. It must be registered before a scene names "locomotion".
    void SetUp() override {
        WorldTest::SetUp();
        host::AnimatorControllerDefinition def;
        def.parameters = {{"Speed", host::AnimatorParameterType::Float},
                          {"Direction", host::AnimatorParameterType::Float}};
        engine().assets().add<host::AnimatorController>("locomotion", def);
    }
    void stick(float h, float v) {
        world().input().setAxis("HorizontalJoystick", h);
        world().input().setAxis("VerticalJoystick", v);
    }
    float parameter(const std::string& name) {
        return object("Walker").getComponent<host::Animator>()->getFloat(name);
    }
};

// Euler angles in degrees, as the scene gives them.
struct StickCase {
    const char* what;
    float h, v;
    host::Vec3 camera, root;
    // Speed is the stick's deflection, at most 1. Direction is the turn from the root's heading to
    // the wanted one, divided by 180 degrees and positive to the right.
    float speed, direction;
};

// The wanted heading is the camera's heading plus the stick's angle. The diagonal is 1.41 long,
// capped to 1, and its 45 degrees give 45 / 180 = 0.25. With the stick right (90) and the root at
// 180, the turn is 90 - 180 = -90 degrees, so -0.5. Looking straight down, the camera's up points
// along +Z, heading 0, and a root at -90 must turn right by 90, so 0.5.
const StickCase kStickCases[] = {
    {"stick at rest", 0, 0, {0, 0, 0}, {0, 0, 0}, 0, 0},
    {"ahead", 0, 1, {0, 0, 0}, {0, 0, 0}, 1, 0},
    {"half way ahead", 0, 0.5f, {0, 0, 0}, {0, 0, 0}, 0.5f, 0},
    {"right is a right turn", 1, 0, {0, 0, 0}, {0, 0, 0}, 1, 0.5f},
    {"left is a left turn", -1, 0, {0, 0, 0}, {0, 0, 0}, 1, -0.5f},
    {"diagonal deflection is capped at 1", 1, 1, {0, 0, 0}, {0, 0, 0}, 1, 0.25f},
    {"ahead of a camera looking right", 0, 1, {0, 90, 0}, {0, 0, 0}, 1, 0.5f},
    {"ahead of a camera looking right, root already turned", 0, 1, {0, 90, 0}, {0, 90, 0}, 1, 0},
    {"back toward a camera behind the root", 0, -0.5f, {0, 180, 0}, {0, 0, 0}, 0.5f, 0},
    {"right of a root facing the camera is its left", 1, 0, {0, 0, 0}, {0, 180, 0}, 1, -0.5f},
    {"a tilted camera counts by its heading", 0, 1, {40, -90, 0}, {0, 0, 0}, 1, -0.5f},
    {"a camera looking straight down uses its up", 0, 1, {90, 0, 0}, {0, -90, 0}, 1, 0.5f},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StickCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.what; }

class StickToWorldTest : public LocomotionTest, public ::testing::WithParamInterface<StickCase> {};

} // namespace

TEST_P(StickToWorldTest, ReadsSpeedAndTurnRelativeToTheCamera) {
    const StickCase& c = GetParam();
    host::GameObject& camera = world().createObject("Camera");
    host::GameObject& root = world().createObject("Root");
    camera.transform().setEulerAngles(c.camera);
    root.transform().setEulerAngles(c.root);
    stick(c.h, c.v);
    // No world step runs in this test, so the input frame is begun by hand after the axes are set.
    world().input().beginFrame(0.02f);
    // No case expects -1 for either value, so a result left unwritten fails the checks.
    float speed = -1, direction = -1;
    JoystickLocomotion::joystickToWorldspace(world().input(), root.transform(), camera.transform(), speed,
                                             direction);
    EXPECT_NEAR(speed, c.speed, 1e-4f);
    EXPECT_NEAR(direction, c.direction, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, StickToWorldTest, ::testing::ValuesIn(kStickCases));

TEST_F(LocomotionTest, DrivesSpeedAndDirectionDampedTowardSixAndHalfATurn) {
    world().time().setTargetFrameRate(50);
    load(R"({"name": "t", "objects": [
        {"name": "Cam", "tag": "MainCamera", "rotation": [0, 90, 0]},
        {"name": "Walker", "components": [{"type": "Animator", "controller": "locomotion"},
                                          {"type": "LocomotionPlayer"}]}]})");
    stick(0, 1);
    // Two frames are 0.04 s: the damped values must have left 0 but still be below half of their
    // targets, 6 and 90.
    step(2);
    const float speed = parameter("Speed");
    const float direction = parameter("Direction");
    EXPECT_GT(speed, 0);
    EXPECT_LT(speed, 6 * 0.5f) << "damped";
    EXPECT_GT(direction, 0);
    EXPECT_LT(direction, 90 * 0.5f) << "damped";
    // 4 s give the damping time to run out. Full deflection settles at speed 6, and the camera's
    // quarter turn at 90.
    step(200);
    EXPECT_NEAR(parameter("Speed"), 6, 0.01f);
    EXPECT_NEAR(parameter("Direction"), 90, 0.01f) << "a quarter turn right is direction 0.5 x 180";
    stick(0, 0);
    // Letting go of the stick is damped too, so the return to 0 gets the same time.
    step(200);
    EXPECT_NEAR(parameter("Speed"), 0, 0.01f);
    EXPECT_NEAR(parameter("Direction"), 0, 0.01f);
}

TEST_F(LocomotionTest, WithoutAMainCameraNothingIsDriven) {
    load(R"({"name": "t", "objects": [
        {"name": "Walker", "components": [{"type": "Animator", "controller": "locomotion"},
                                          {"type": "LocomotionPlayer"}]}]})");
    // The stick is fully deflected, so parameters that stay at 0 are due to the absent camera and
    // not to a lack of input.
    stick(1, 1);
    step(10);
    EXPECT_EQ(parameter("Speed"), 0);
    EXPECT_TRUE(object("Walker").getComponent<LocomotionPlayer>()->enabled());
}

TEST_F(LocomotionTest, WithoutAnAnimationControllerItSwitchesItselfOff) {
    load(R"({"name": "t", "objects": [
        {"name": "Cam", "tag": "MainCamera"},
        {"name": "Bare", "components": [{"type": "LocomotionPlayer"}]},
        {"name": "Walker", "components": [{"type": "Animator", "controller": "locomotion"},
                                          {"type": "LocomotionPlayer"}]}]})");
    stick(0, 1);
    step();
    EXPECT_FALSE(object("Bare").getComponent<LocomotionPlayer>()->enabled()) << "in its first frame";
    EXPECT_TRUE(object("Walker").getComponent<LocomotionPlayer>()->enabled());
    // The component has already run with its animator, so this shows that the check is not limited
    // to the first frame.
    world().destroy(*object("Walker").getComponent<host::Animator>());
    step(2);
    EXPECT_FALSE(object("Walker").getComponent<LocomotionPlayer>()->enabled())
        << "and once its controller is gone";
}

TEST_F(WorldTest, TyresTurnAFixedAnglePerPhysicsStep) {
    load(
        R"({"name": "t", "objects": [{"name": "Wheel", "components": [{"type": "rotateTyre", "v": [0.5, 0, 0]}]}]})");
    step(60); // one second at 60 frames: fifty physics steps of 0.02 s
    // 50 steps x 0.5 degrees = 25 degrees; a turn per frame would give 30. Measuring the angle
    // between the rotations avoids comparing Euler angles, which can differ for the same rotation.
    EXPECT_NEAR(host::angle(object("Wheel").transform().rotation(), host::Quat::euler(25, 0, 0)), 0, 0.01f);
}
