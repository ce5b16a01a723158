// The vehicle kit's cameras: the orbit camera keeps its distance and stays
// above the ground, the chase camera ends up behind a moving car whatever
// the frame rate, and the car camera rig switches viewpoints and free view.
#include "car_fixture.h"
#include "kits/car/car_camera_rig.h"
#include "kits/vehicle/chase_camera.h"
#include "kits/vehicle/orbit_camera.h"

#include <cmath>

using host::Key;
using host::Vec3;
using kits_test::CarTest;

namespace {

class OrbitTest : public testing_support::WorldTest {
protected:
    // A target on a floor at y 0, and a raised step beside it.
    void build(float pitch, float minPitch = -20) {
        load(R"({"name": "orbit", "objects": [
            {"name": "Ground", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [100, 1, 100]}]},
            {"name": "Step", "position": [20, 1, 0], "components": [{"type": "BoxCollider", "size": [10, 2, 10]}]},
            {"name": "Hero", "position": [0, 0, 0], "components": [
                {"type": "CapsuleCollider", "center": [0, 1, 0], "height": 2}]},
            {"name": "Camera", "components": [{"type": "OrbitCamera", "target": "Hero", "distance": 5,
                "targetOffsetHeight": 1.5, "pitch": )" +
             std::to_string(pitch) + R"(, "minPitch": )" + std::to_string(minPitch) + "}]}]}");
    }
    OrbitCamera& orbit() { return *object("Camera").getComponent<OrbitCamera>(); }
    Vec3 camera() { return object("Camera").transform().position(); }
    Vec3 focus() { return object("Hero").transform().position() + Vec3{0, 1.5f, 0}; }
};

} // namespace

TEST_F(OrbitTest, TurnsUnderTheMouseAndTheStickAtItsDistanceLookingAtTheFocus) {
    build(15);
    step();
    EXPECT_NEAR(host::distance(camera(), focus()), 5, 1e-3f);
    EXPECT_LT(camera().z, 0);         // yaw 0: behind the target
    EXPECT_GT(camera().y, focus().y); // pitch 15: above it, looking down
    EXPECT_NEAR(host::angle(object("Camera").transform().forward(), focus() - camera()), 0, 0.1f);

    world().input().setAxis("Mouse X", 0.75f); // 90 degrees at 120 per unit
    step();
    world().input().clearAxis("Mouse X");
    EXPECT_NEAR(orbit().yaw, 90, 1e-3f);
    EXPECT_LT(camera().x, -4); // swung round to the target's left

    world().input().setAxis("CameraHorizontal", 1);
    step(30); // half a second of full stick: 60 degrees
    world().input().clearAxis("CameraHorizontal");
    EXPECT_NEAR(orbit().yaw, 150, 0.5f);
    EXPECT_NEAR(host::distance(camera(), focus()), 5, 1e-3f);

    world().input().setAxis("CameraVertical", -1);
    step(120);
    EXPECT_NEAR(orbit().pitch, orbit().maxPitch, 1e-3f);
    world().input().clearAxis("CameraVertical");

    object("Hero").transform().setPosition({3, 0, 4});
    step();
    EXPECT_NEAR(host::distance(camera(), focus()), 5, 1e-3f);
}

TEST_F(OrbitTest, NeverDipsBelowTheGround) {
    struct Case {
        const char* what;
        float yaw, pitch;
        Vec3 hero;
        float ground; // under the camera
    };
    const Case cases[] = {
        {"looking up from below the focus", 0, -60, {0, 0, 0}, 0},
        {"camera over the raised step", 270, -60, {12, 0, 0}, 2},
        {"target on the step, camera over the low floor", 90, -60, {16, 2, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.pitch, -80);
        object("Hero").transform().setPosition(c.hero);
        orbit().yaw = c.yaw;
        step();
        EXPECT_GE(camera().y, c.ground + orbit().groundClearance - 1e-3f);
        EXPECT_NEAR(host::distance(camera(), focus()), 5, 0.05f);
        EXPECT_NEAR(orbit().pitch, c.pitch, 1e-3f); // the player's pitch is kept for later
    }
}

TEST_F(OrbitTest, DisabledItLeavesTheCameraWhereItIs) {
    build(15);
    step();
    const Vec3 before = camera();
    orbit().setEnabled(false);
    world().input().setAxis("Mouse X", 1);
    object("Hero").transform().setPosition({5, 0, 5});
    step(5);
    EXPECT_EQ(camera(), before);
}

namespace {

// A car driven straight ahead and then round to the right, watched by a
// chase camera at the given frame rate: the camera's offset from the car in
// the car's heading frame (x right, y up, z ahead), while the car is fast and
// once it has stopped.
struct Chase {
    Vec3 moving, stopped;
};

Chase chase(float fps) {
    testing_support::TestContext context({.frameRate = fps});
    context.load(kits_test::carScene(VehicleGameControl::kKeyboard,
                                     R"(, {"name": "Camera", "position": [0, 10, -30], "components": [
                                         {"type": "ChaseCamera", "target": "Car", "distance": 6, "height": 2.5}]})"));
    host::Input& input = context.world().input();
    auto offset = [&] {
        const host::Transform& car = context.object("Car").transform();
        const Vec3 ahead = host::projectOnPlane(car.forward(), Vec3::up()).normalized();
        const Vec3 d = context.object("Camera").transform().position() - car.position();
        return Vec3{host::dot(d, host::cross(Vec3::up(), ahead)), d.y, host::dot(d, ahead)};
    };
    auto seconds = [&](float s) { context.step(static_cast<int>(std::lround(s * fps))); };
    input.keyDown(Key::UpArrow);
    seconds(2);
    input.keyDown(Key::RightArrow);
    seconds(1);
    input.keyUp(Key::RightArrow);
    seconds(2);
    Chase c;
    c.moving = offset();
    input.keyUp(Key::UpArrow);
    context.object("Car").getComponent<CarController>()->setEnabled(false); // parks: brakes to a stop
    seconds(5);
    c.stopped = offset();
    return c;
}

} // namespace

TEST(ChaseCamera, EndsBehindAndAboveAMovingCarAtAnyFrameRate) {
    const Chase at60 = chase(60), at144 = chase(144);
    // Behind the fast car, lagging by about its speed / smoothing.
    EXPECT_LT(at60.moving.z, -7);
    EXPECT_GT(at60.moving.z, -13);
    EXPECT_NEAR(at60.moving.x, 0, 1);
    EXPECT_GT(at60.moving.y, 1);
    // The easing takes the same share of the way per game second at any rate.
    EXPECT_NEAR(at144.moving.z, at60.moving.z, 0.6f);
    EXPECT_NEAR(at144.moving.x, at60.moving.x, 0.3f);
    EXPECT_NEAR(at144.moving.y, at60.moving.y, 0.3f);
    for (const Vec3& stopped : {at60.stopped, at144.stopped}) {
        EXPECT_NEAR(stopped.z, -6, 0.1f);
        EXPECT_NEAR(stopped.x, 0, 0.1f);
        EXPECT_NEAR(stopped.y, 2.5f, 0.1f);
    }
}

// A parked car watched from 6 behind: a box set down between them pulls the
// camera in front of it at once; taken away, the camera eases back out. A
// trigger in the way and the car's own colliders never pull it in.
TEST_F(CarTest, TheChaseCameraKeepsAClearLineToTheCar) {
    build(VehicleGameControl::kKeyboard,
          R"(, {"name": "Camera", "components": [{"type": "ChaseCamera", "target": "Car", "distance": 6,
                "height": 2.5, "smoothing": 0}]},
              {"name": "Gate", "position": [0, 2, -3], "components": [
                {"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 0.5]}]},
              {"name": "Box", "active": false, "position": [0, 2, -4.5], "components": [
                {"type": "BoxCollider", "size": [6, 4, 1]}]})");
    controller().setEnabled(false);
    const host::Transform& camera = object("Camera").transform();
    auto fromCar = [&] {
        return host::distance(camera.position(), car().transform().position() + Vec3::up());
    };
    step(5);
    const float full = fromCar();
    EXPECT_NEAR(full, std::sqrt(36.0f + 1.5f * 1.5f), 0.05f); // the gate and the car's own box aside

    object("Box").setActive(true);
    step();
    EXPECT_GT(camera.position().z - car().transform().position().z, -4); // on the car's side of the box
    EXPECT_LT(fromCar(), full - 2);

    object("Box").setActive(false);
    step();
    const float first = fromCar();
    EXPECT_LT(first, full - 1.5f); // not back at once
    step(10);
    const float later = fromCar();
    EXPECT_GT(later, first + 0.5f);
    EXPECT_LT(later, full - 0.05f);
    step(120);
    EXPECT_NEAR(fromCar(), full, 0.05f);
}

class RigTest : public CarTest {
protected:
    void build() {
        CarTest::build(VehicleGameControl::kKeyboard,
                       R"(, {"name": "CarCam", "tag": "carcamera", "components": [
            {"type": "CarCameraRig", "car": "Car", "viewpoints": ["Car/Driver View", "Car/Bonnet View"]}]})");
    }
    CarCameraRig& rig() { return *object("CarCam").getComponent<CarCameraRig>(); }
    const host::Transform& cam() { return object("CarCam").transform(); }
};

TEST_F(RigTest, SwitchesBetweenFixedViewpointsAndTheFreeView) {
    build();
    for (int i : {0, 1}) {
        rig().switchToViewpoint(i);
        hold({Key::UpArrow}, 0.5f);
        const host::Transform& view = object(i == 0 ? "Car/Driver View" : "Car/Bonnet View").transform();
        EXPECT_LT(host::distance(cam().position(), view.position()), 1e-3f) << i;
        EXPECT_LT(host::angle(cam().rotation(), view.rotation()), 0.1f) << i;
    }

    rig().switchToFreeView();
    step();
    const host::Transform& car = object("Car").transform();
    const Vec3 offset = car.inverseTransformDirection(cam().position() - car.position());
    EXPECT_NEAR(offset.z, -7, 0.05f);
    EXPECT_NEAR(offset.y, 2.5f, 0.05f);

    world().input().setAxis("Mouse X", 0.75f);
    step();
    world().input().clearAxis("Mouse X");
    const Vec3 turned = car.inverseTransformDirection(cam().position() - car.position());
    EXPECT_NEAR(turned.x, -7, 0.05f); // swung round to the car's left
}

TEST_F(RigTest, AMissingViewpointIsReportedAndKeepsTheView) {
    build();
    rig().switchToViewpoint(1);
    rig().switchToViewpoint(2);
    rig().switchToViewpoint(-3);
    EXPECT_EQ(rig().viewpoint, 1);
    int reports = 0;
    for (const std::string& line : logTexts())
        reports += line.find("no viewpoint") != std::string::npos;
    EXPECT_EQ(reports, 2);
}

TEST_F(RigTest, DisabledItNoLongerMovesTheCamera) {
    build();
    rig().switchToViewpoint(0);
    step();
    rig().setEnabled(false);
    const Vec3 before = cam().position();
    hold({Key::UpArrow}, 1);
    EXPECT_EQ(cam().position(), before);
    rig().setEnabled(true);
    step();
    EXPECT_LT(host::distance(cam().position(), object("Car/Driver View").transform().position()), 1e-3f);
}
