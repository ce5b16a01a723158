/*
 * Checks what a form sets up when it becomes the player's form: the visible switch buttons, the
 * fire manager's player and shoot point, and which camera follows it. Each form carries a
 * RegisterMe written by registration(), and the main test moves from form to form by key,
 * comparing the shared objects with a table after every switch. Buttons, cameras and fire manager
 * keep their state between switches, so each form has to undo what the form before it set.
 */
#include "combat/fire.h"
#include "combat/register_me.h"
#include "forms/switch_fixture.h"
#include "kits/vehicle/chase_camera.h"
#include "kits/vehicle/orbit_camera.h"

// Each form's registration shows the buttons of the switches it offers, sets
// the camera up for it and points the fire manager at it.

namespace {

// Returns a component entry with a leading comma, to be appended to a form's component list.
// remove and show are pasted in as the contents of JSON lists, so each path needs its own quotes.
// The form is also its own shoot point.
std::string registration(const char* me, const char* remove, const char* show, bool focus, float distance) {
    return std::string(R"(, {"type": "RegisterMe", "Me": ")") + me + R"(", "FireManager": "Fire Manager",
        "camera": "Main Camera", "Aim": "Aim", "MyShootPoint": ")" +
           me + R"(", "RemoveButton": [)" + remove + R"(], "ShowButtons": [)" + show + R"(], "MyFocus": )" +
           (focus ? "true" : "false") + R"(, "MyDistance": )" + std::to_string(distance) +
           R"(, "MyHeight": 1.5})";
}

// The first three entries add a component to the robot, the car and the lion in that order; the
// last adds root objects to the scene.
const FormExtras kRegistered{registration("Player/Robot", R"("Buttons/Robot", "Buttons/FromLion")",
                                          R"("Buttons/Car", "Buttons/Lion")", true, 4),
                             registration("Player/Car",
                                          R"("Buttons/Car", "Buttons/Lion", "Buttons/FromLion")",
                                          R"("Buttons/Robot")", false, 8),
                             registration("Player/Lion", R"("Buttons/Car", "Buttons/Lion", "Buttons/Robot")",
                                          R"("Buttons/FromLion")", true, 5),
                             R"(, {"name": "Fire Manager", "components": [{"type": "Fire"}]}, {"name": "Aim"},
       {"name": "Buttons", "children": [{"name": "Car"}, {"name": "Lion"}, {"name": "Robot"}, {"name": "FromLion"}]})"};

struct Registered {
    host::Key key; // the switch that leads here; None for the start
    const char* form;
    const char* buttons; // shown, in the order Car Lion Robot FromLion
    bool focus;
    float distance;
};

// Each row starts from the state the row above left, so the order matters. The robot comes back
// after each other form to show that its settings are restored.
const Registered kTour[] = {
    {host::Key::None, "Player/Robot", "CL", true, 4}, {host::Key::A, "Player/Car", "R", false, 8},
    {host::Key::S, "Player/Robot", "CL", true, 4},    {host::Key::D, "Player/Lion", "F", true, 5},
    {host::Key::F, "Player/Robot", "CL", true, 4},
};

} // namespace

TEST_F(SwitchTest, EveryPlacedFormRegistersItsButtonsCameraAndFire) {
    build(kRegistered);
    for (const Registered& r : kTour) {
        SCOPED_TRACE(r.form);
        // The first row has no key, because the robot is already in place after build().
        if (r.key != host::Key::None) switchBy(r.key);
        host::GameObject& form = object(r.form);
        std::string shown;
        // The four names start with different letters, so visible buttons "Car" and "Lion" read as
        // "CL". A wrong or extra button changes the string.
        for (const char* b : {"Car", "Lion", "Robot", "FromLion"})
            if (object(std::string("Buttons/") + b).activeSelf()) shown += b[0];
        EXPECT_EQ(shown, r.buttons);
        const Fire& fire = *object("Fire Manager").getComponent<Fire>();
        EXPECT_EQ(fire.Player.get(), &form);
        EXPECT_EQ(fire.shootpoint.get(), &form);
        EXPECT_EQ(fire.Focus, r.focus);
        auto* orbit = object("Main Camera").getComponent<OrbitCamera>();
        auto* chase = object("Main Camera").getComponent<ChaseCamera>();
        // One camera is on at a time: the orbit camera with focus, the chase camera without it.
        EXPECT_EQ(orbit->enabled(), r.focus);
        EXPECT_EQ(chase->enabled(), !r.focus);
        EXPECT_EQ((r.focus ? orbit->target : chase->target).get(), &form.transform());
        // The distance is written to the orbit camera even when the chase camera is in use, so the
        // car's row expects 8 here too.
        EXPECT_FLOAT_EQ(orbit->distance, r.distance);
        EXPECT_FLOAT_EQ(orbit->targetOffsetHeight, 1.5f);
        EXPECT_EQ(object("Aim").activeSelf(), r.focus);
    }
}

TEST_F(SwitchTest, TheOrbitCameraPullsBackAsTheFormSpeedsUp) {
    build(kRegistered);
    object("Player/Robot").getComponent<host::Animator>()->setFloat("Forward", 0.75f);
    step();
    // The robot's own distance is 4, and 0.75 adds 1.5, giving 5.5.
    EXPECT_FLOAT_EQ(object("Main Camera").getComponent<OrbitCamera>()->distance, 4 + 2 * 0.75f);
}

TEST_F(SwitchTest, AFormWithEmptyButtonSetsChangesNoButtons) {
    // One button starts visible and one hidden, so a form that wrongly showed or hid them all
    // would be caught either way.
    build({R"(, {"type": "RegisterMe"})", "", "",
           R"(, {"name": "Buttons", "children": [{"name": "Shown"}, {"name": "Hidden", "active": false}]})"});
    EXPECT_TRUE(object("Buttons/Shown").activeSelf());
    EXPECT_FALSE(object("Buttons/Hidden").activeSelf());
}
