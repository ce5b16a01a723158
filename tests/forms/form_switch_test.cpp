/*
 * Checks the switches between robot, car and lion from key press to placed form. A key hides the
 * old form and shows a transition in its place; the screen fade follows, and at 4 s the new form
 * takes over the position and turn the old one had at the start. The fixture builds the scene and
 * counts time in frames of 0.02 s, and the table lets one test walk through all four switches.
 * Further tests cover moved transitions, the Space key and a switcher without references.
 */
#include "forms/switch_fixture.h"
#include "kits/car/car_controller.h"
#include "kits/vehicle/chase_camera.h"
#include "kits/vehicle/orbit_camera.h"

#include <string>

namespace {

struct SwitchCase {
    const char* name;
    host::Key key;
    const char* from;       // the form active before the switch
    const char* transition; // plays for 4 s
    const char* to;         // the form placed at 4 s
    const char* clip;
    bool driving; // the car canvas, chase camera and car controller come up
    bool onFoot;  // the on-foot canvas comes back
};

// The four switches, each started by its key from its own form.
const SwitchCase kSwitches[] = {
    {"robot to car", host::Key::A, "Player/Robot", "Player/ToCar", "Player/Car", "to car", true, false},
    {"car to robot", host::Key::S, "Player/Car", "Player/ToRobot", "Player/Robot", "to robot", false, true},
    {"robot to lion", host::Key::D, "Player/Robot", "Player/ToLion", "Player/Lion", "to lion", false, false},
    {"lion to robot", host::Key::F, "Player/Lion", "Player/LionToRobot", "Player/Robot", "lion to robot",
     false, true},
};

// The tolerance takes up rounding from converting between local and world positions under the
// turned parent.
bool near(host::Vec3 a, host::Vec3 b) { return host::distance(a, b) < 1e-3f; }

} // namespace

TEST_F(SwitchTest, EachSwitchFadesAt335AndPlacesTheNewFormWhereTheOldStoodAt4) {
    for (const SwitchCase& c : kSwitches) {
        SCOPED_TRACE(c.name);
        SetUp(); // a fresh world per case
        build();
        host::GameObject& from = object(c.from);
        host::GameObject& to = object(c.to);
        // build() leaves the robot active. Turning it off first and the starting form on second
        // gives one active form in each case, also when the starting form is the robot itself.
        object("Player/Robot").setActive(false);
        from.setActive(true);
        // The parent stands at (10, 0, 0) turned by 90 degrees, so this local place is (6, 0, -3)
        // in the world. A mix-up of local and world coordinates would fail the checks below.
        from.transform().setLocalPosition({3, 0, -4});
        from.transform().setLocalEulerAngles({0, 75, 0});
        step();
        const host::Vec3 stood = from.transform().position();
        // Counted before the key, so that the check below proves exactly one new sound.
        const auto sounds = world().audio().plays().size();

        press(c.key);
        EXPECT_FALSE(from.activeSelf());
        EXPECT_TRUE(active(c.transition));
        EXPECT_TRUE(switcher().pressed);
        EXPECT_FALSE(object("Main Camera").getComponent<OrbitCamera>()->enabled()) << "the view holds still";
        ASSERT_EQ(world().audio().plays().size(), sounds + 1);
        EXPECT_EQ(world().audio().plays().back().clip, c.clip);
        EXPECT_EQ(world().audio().plays().back().object, "Transfromation Source");
        EXPECT_TRUE(near(object(c.transition).transform().position(), stood)) << "the transition stands in";

        // The checks close in on two moments from both sides: the fade starts between 3.30 and
        // 3.40 s, and the form is placed between 3.90 and 4.10 s.
        step(165); // 3.30 s
        EXPECT_EQ(fadeState(), "Idle");
        step(5); // 3.40 s
        EXPECT_EQ(fadeState(), "fadeEffect");
        step(25); // 3.90 s
        EXPECT_FALSE(to.activeSelf());
        EXPECT_TRUE(switcher().pressed);
        step(10); // 4.10 s
        EXPECT_TRUE(to.activeSelf());
        EXPECT_FALSE(active(c.transition));
        EXPECT_FALSE(switcher().pressed);
        EXPECT_TRUE(near(to.transform().position(), stood));
        // Local angles can be compared directly because the forms share one parent.
        EXPECT_TRUE(near(to.transform().localEulerAngles(), {0, 75, 0}));
        EXPECT_EQ(active("Car Canvas"), c.driving);
        EXPECT_EQ(active("Player Canvas"), !c.driving);
        EXPECT_EQ(object("Player/Car").getComponent<CarController>()->enabled(), c.driving);
        EXPECT_EQ(object("Main Camera").getComponent<ChaseCamera>()->enabled(), c.driving);
        if (std::string(c.to) == "Player/Lion") {
            // The orbit camera was off during the switch; for the lion it must come back on and
            // follow the new form.
            auto* orbit = object("Main Camera").getComponent<OrbitCamera>();
            EXPECT_TRUE(orbit->enabled());
            EXPECT_EQ(orbit->target.get(), &to.transform());
        }
    }
}

TEST_F(SwitchTest, TheLionStandsWhereTheRobotStoodWhenTheSecondSwitchBegan) {
    build();
    object("Player/Robot").setActive(false);
    object("Player/Car").setActive(true);
    object("Player/Car").transform().setLocalPosition({-5, 0, 5});
    switchBy(host::Key::S);
    host::GameObject& robot = object("Player/Robot");
    ASSERT_TRUE(robot.activeSelf());
    // Car and robot have the same parent, so the car's local position carries over unchanged.
    EXPECT_TRUE(near(robot.transform().localPosition(), {-5, 0, 5}));

    robot.transform().setLocalPosition({7, 0, 1});
    step();
    EXPECT_TRUE(near(object("Player/ToLion").transform().localPosition(), {7, 0, 1}))
        << "the transitions follow the robot while no switch runs";
    EXPECT_TRUE(near(object("Player/ToCar").transform().localPosition(), {7, 0, 1}));
    // Noted before the key, as this is the place the lion must take about 4 s later.
    const host::Vec3 stood = robot.transform().position();
    press(host::Key::D);
    // Moves the transition far away in mid-switch. A lion placed by the transition's current
    // position would end up at (50, 0, 50) instead of where the robot stood.
    object("Player/ToLion").transform().setLocalPosition({50, 0, 50});
    step(3);
    EXPECT_TRUE(near(object("Player/ToLion").transform().localPosition(), {50, 0, 50}))
        << "alignment pauses during a switch";
    step(205);
    EXPECT_TRUE(object("Player/Lion").activeSelf());
    EXPECT_TRUE(near(object("Player/Lion").transform().position(), stood));
}

TEST_F(SwitchTest, SpacePlaysTheEmitCarState) {
    build();
    press(host::Key::Space);
    // The robot's animator uses the fixture's "fade" controller, which holds an "emitcar" state
    // for this check.
    EXPECT_EQ(object("Player/Robot").getComponent<host::Animator>()->currentState(0).name, "emitcar");
}

TEST_F(SwitchTest, ASwitcherWithoutItsObjectsRunsEverySwitchWithoutHarm) {
    load(
        R"({"name": "bare", "objects": [{"name": "Switcher", "components": [{"type": "Transformation"}]}]})");
    // The keys follow each other frame by frame, far inside the 4 s of a switch.
    for (host::Key key : {host::Key::A, host::Key::S, host::Key::D, host::Key::F})
        press(key);
    // 4.2 s, long enough for a switch begun by the last key to finish as well.
    step(210);
    EXPECT_FALSE(switcher().pressed);
}
