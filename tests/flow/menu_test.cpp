// The menu's shop, level locks, control scheme, menu robot, car camera switch
// and pause panel, on small scenes over the game's own assets.
#include "engine/animation/controller_loader.h"
#include "engine/content/json.h"
#include "engine/engine.h"
#include "flow/menu/change_robot.h"
#include "flow/menu/control_change.h"
#include "flow/menu/lock_manager_script.h"
#include "flow/menu/menu_jump_animation.h"
#include "flow_fixture.h"
#include "host/animation.h"
#include "kits/car/car_camera_rig.h"

#include <climits>

using flow_testing::GameTest;

namespace {

// The turntable and the menu robot play these states.
void addMenuControllers(host::Assets& assets) {
    // The tests compare these state names with the turntable's current state, so they must match
    // what the shop plays.
    engine::addAnimatorController(assets, "shop turntable", engine::json::parse(R"({"name": "shop turntable",
        "layers": [{"name": "Base", "default": "Still", "states": [
            {"name": "Still"}, {"name": "selection effect"}, {"name": "selection effect 1"}]}]})"),
                                  "<test>");
    // Root motion of 2 units a second moves the robot about 1 unit in 30 frames, which leaves room
    // above the 0.5 that the jump test asks for.
    engine::addAnimatorController(assets, "menu robot", engine::json::parse(R"({"name": "menu robot",
        "layers": [{"name": "Base", "default": "Idle", "states": [
            {"name": "Idle"}, {"name": "Jump Forward Left", "rootMotion": {"velocity": [0, 0, 2]}}]}]})"),
                                  "<test>");
}

// The shop with the game's four form materials and sixteen colour textures.
std::string shopScene(int designerRobot, const std::string& scene = "mainmenu") {
    // Builds entries such as "BlueRobot": "BlueRobot", one for each colour and form. Each starts
    // with a comma because the list is appended straight after the "Car" field.
    std::string textures;
    for (const char* colour : {"Blue", "Green", "Orange", "Pink"})
        for (const char* form : {"Robot", "Lion", "hair", "car"})
            textures += ", \"" + std::string(colour) + form + "\": \"" + colour + form + "\"";
    // Prices are listed in robot order, so robot 1 costs 0 and robot 3 costs 800. Buy starts
    // active and Play inactive, the state a robot that is not owned should show. The scene name
    // matters too, since the shop fills in its price and buttons only in "mainmenu".
    return R"({"name": ")" + scene + R"(", "objects": [
        {"name": "Price", "components": [{"type": "Text", "text": "-"}]},
        {"name": "Buy"}, {"name": "Play", "active": false},
        {"name": "Turntable", "components": [{"type": "Animator", "controller": "shop turntable"}]},
        {"name": "Shop", "components": [{"type": "ChangeRobot", "priceText": "Price", "UnlockButton": "Buy",
            "PlayButton": "Play", "RotateCube": "Turntable",
            "Robot": "Robot", "Lion": "Lion", "LionHair": "LionHair", "Car": "Car")" +
           textures + R"(, "prices": [0, 400, 800, 1200], "RobotNumber": )" + std::to_string(designerRobot) +
           "}]}]}";
}

// Fixture for the shop and menu robot tests. Its helpers read what the player would see, namely
// material textures, texts and active buttons, so tests can compare that with the saved settings.
// Tests with a table of cases call SetUp again to start each case from a new game.
class MenuTest : public GameTest {
protected:
    // Every open starts from the content's assets.
    void SetUp() override {
        // The base SetUp has to run first, because the controllers are added to the assets of the
        // engine it prepares.
        GameTest::SetUp();
        addMenuControllers(engine().assets());
    }

    ChangeRobot& shop() { return *object("Shop").getComponent<ChangeRobot>(); }
    // The colour the four shared materials show, when they agree.
    std::string shownColour() {
        std::string colour;
        // Pairs each material with the ending of its texture names; the two differ for "LionHair",
        // whose textures end in "hair".
        const char* forms[][2] = {{"Robot", "Robot"}, {"Lion", "Lion"}, {"LionHair", "hair"}, {"Car", "car"}};
        for (const auto& [material, form] : forms) {
            const host::Texture* t = world().assets().find<host::Material>(material)->mainTexture();
            const std::string name = t ? t->name() : "";
            // Cuts the form off by length, so "BlueRobot" gives "Blue" and "Pinkhair" gives
            // "Pink". A material without a texture, or with too short a name, counts as "?" and
            // makes the result "mixed" unless all four give the same.
            const std::string c = name.size() > std::string(form).size()
                                      ? name.substr(0, name.size() - std::string(form).size())
                                      : "?";
            if (colour.empty()) colour = c;
            if (c != colour) return "mixed";
        }
        return colour;
    }
    std::string price() { return object("Price").getComponent<host::Text>()->text; }
    // Checks both buttons, so this is not the plain opposite of buyShown(): with both visible or
    // both hidden, the two helpers return false.
    bool playShown() { return object("Play").activeSelf() && !object("Buy").activeSelf(); }
    bool buyShown() { return !object("Play").activeSelf() && object("Buy").activeSelf(); }
    std::string turntable() {
        return object("Turntable").getComponent<host::Animator>()->currentState(0).name;
    }
};

TEST_F(MenuTest, TheFirstRunOwnsRobotOneAndSavesTheDesignersChoice) {
    struct Case {
        int designer;
        bool playShown;
        const char* colour;
        const char* price;
    } cases[] = {
        {1, true, "Blue", "0"}, {3, false, "Orange", "800"}, // chosen but not owned: only robot 1 comes free
    };
    for (const Case& c : cases) {
        // The second case relies on this reset: a robot number saved by the first would win over
        // the designer's 3.
        SetUp();
        load(shopScene(c.designer));
        step();
        EXPECT_TRUE(log().contains("i am here"));
        EXPECT_EQ(settings().getInt("1"), 1);
        EXPECT_EQ(settings().getInt("robotNumber"), c.designer);
        for (const char* other : {"2", "3", "4"})
            EXPECT_EQ(settings().getInt(other), 0) << other;
        EXPECT_EQ(playShown(), c.playShown) << c.designer;
        EXPECT_EQ(buyShown(), !c.playShown) << c.designer;
        EXPECT_EQ(shownColour(), c.colour);
        EXPECT_EQ(price(), c.price);
    }
    // Later starts keep the saved choice, whatever the designer's value.
    settings().setInt("robotNumber", 2);
    restart();
    // Reopening starts again from the content's assets, so the test controllers have to be added a
    // second time before the scene can use them.
    addMenuControllers(engine().assets());
    load(shopScene(4));
    step();
    EXPECT_EQ(shop().RobotNumber, 2);
    EXPECT_EQ(shownColour(), "Green");
}

// The number wraps from 4 to 1 and from 1 to 4. Number, saved setting and turntable state change
// within the call, while the materials follow later.
TEST_F(MenuTest, NextAndPreviousWrapAndRecolourAfterTheTextureDelay) {
    struct Case {
        int from;
        bool next;
        int to;
        const char *before, *after, *effect;
    } cases[] = {
        {4, true, 1, "Pink", "Blue", "selection effect"},
        {1, false, 4, "Blue", "Pink", "selection effect 1"},
        {2, true, 3, "Green", "Orange", "selection effect"},
    };
    for (const Case& c : cases) {
        SetUp();
        settings().setInt("1", 1);
        // Saved before the load because the shop takes its robot from the settings when it starts;
        // the saved value wins over the designer's 1.
        settings().setInt("robotNumber", c.from);
        load(shopScene(1));
        step();
        ASSERT_EQ(shownColour(), c.before);
        c.next ? shop().NextTexture() : shop().PreviousTexture();
        EXPECT_EQ(shop().RobotNumber, c.to);
        EXPECT_EQ(settings().getInt("robotNumber"), c.to) << "saved at once";
        EXPECT_EQ(turntable(), c.effect);
        step(11); // 0.183 s
        EXPECT_EQ(shownColour(), c.before) << c.from;
        // 13 frames are 0.217 s, so the new textures must arrive between 0.183 s and that moment.
        step(2);
        EXPECT_EQ(shownColour(), c.after) << c.from;
    }
    // The last case moved from robot 2 to 3, so 3 is what the reopened game must read.
    restart();
    EXPECT_EQ(settings().getInt("robotNumber"), 3) << "the last robot shown, owned or not";
}

// Robot 3 costs 800. Exactly 800 coins buy it and leave 0, while 799 buy nothing and stay
// untouched. The INT_MAX balance shows that a huge amount neither overflows the comparison nor
// loses more than the price.
TEST_F(MenuTest, BuyingNeedsTheWholePrice) {
    struct Case {
        int coins;
        int coinsAfter;
        bool owned;
    } cases[] = {{800, 0, true}, {799, 799, false}, {INT_MAX, INT_MAX - 800, true}};
    for (const Case& c : cases) {
        SetUp();
        settings().setInt("1", 1);
        settings().setInt("robotNumber", 3);
        settings().setInt("coins", c.coins);
        load(shopScene(1));
        step();
        ASSERT_TRUE(buyShown());
        shop().UnlockRobot();
        EXPECT_EQ(settings().getInt("coins"), c.coinsAfter) << c.coins;
        EXPECT_EQ(settings().getInt("3"), c.owned ? 1 : 0) << c.coins;
        // Coins and ownership change within the call, but the buttons are given one frame to
        // follow.
        step();
        EXPECT_EQ(playShown(), c.owned) << c.coins;
    }
    restart();
    EXPECT_EQ(settings().getInt("3"), 1) << "ownership is kept";
    EXPECT_EQ(settings().getInt("coins"), INT_MAX - 800);
}

TEST_F(MenuTest, TheChoiceShowsOutsideTheMenuWithoutItsButtons) {
    settings().setInt("1", 1);
    settings().setInt("robotNumber", 4);
    load(shopScene(1, "GamePlay"));
    step();
    EXPECT_EQ(shownColour(), "Pink");
    // The price is still worked out here, 1200 for robot 4, although the text keeps its "-".
    EXPECT_EQ(shop().CurrentPrice, 1200);
    EXPECT_EQ(price(), "-") << "the price shows in the menu only";
    EXPECT_FALSE(object("Play").activeSelf()) << "the buttons follow ownership in the menu only";
}

// With 7 saved, no texture or price is chosen. Buying must then neither take coins nor write an
// ownership key "7", even though 5000 coins would cover the price of 0.
TEST_F(MenuTest, ARobotNumberOutsideTheFourChangesNothing) {
    settings().setInt("1", 1);
    settings().setInt("robotNumber", 7);
    settings().setInt("coins", 5000);
    load(shopScene(1));
    step(20);
    EXPECT_EQ(shownColour(), "Blue") << "the materials keep their content textures";
    EXPECT_EQ(shop().CurrentPrice, 0);
    shop().UnlockRobot();
    EXPECT_EQ(settings().getInt("coins"), 5000);
    EXPECT_FALSE(settings().hasKey("7"));
    // Stepping on from 7 lands on robot 1, so an odd saved number does not trap the player.
    shop().NextTexture();
    EXPECT_EQ(shop().RobotNumber, 1);
}

TEST_F(GameTest, TheLocksOpenUpToTheSavedCount) {
    std::string buttons, locks, paths;
    for (int i = 1; i <= 10; ++i) {
        const std::string n = std::to_string(i);
        // Writing a 0 after the number puts button n at x = 10n: 3 gives 30 and 10 gives 100. The
        // position of the "Unlocked" object therefore tells which button it was moved to.
        buttons += R"({"name": "Button )" + n + R"(", "position": [)" + n + R"(0, 5, 0]},)";
        locks += R"({"name": "Lock )" + n + R"("},)";
        paths += std::string(i > 1 ? ", " : "") + "\"Panel/Button " + n + "\"";
    }
    std::string lockPaths = paths;
    // Turns the button paths into lock paths by replacing the 12 characters of "Panel/Button". The
    // loop ends because the replacement does not contain the text searched for.
    for (size_t at; (at = lockPaths.find("Panel/Button")) != std::string::npos;)
        lockPaths.replace(at, 12, "Panel/Lock");
    const std::string scene = R"({"name": "mainmenu", "objects": [{"name": "Panel", "children": [)" +
                              buttons + locks + R"({"name": "Unlocked", "position": [-1, -1, -1]}]},
        {"name": "Locks", "components": [{"type": "LOCKMANAGERSCRIPT", "Buttons": [)" +
                              paths + R"(], "Locks": [)" + lockPaths +
                              R"(], "unlocked": "Panel/Unlocked"}]}]})";
    struct Case {
        int lock;
        int open;              // lock markers hidden, from the first
        host::Vec3 unlockedAt; // local position
    } cases[] = {{0, 0, {-1, -1, -1}}, {3, 3, {30, 5, 0}}, {10, 10, {100, 5, 0}}, {25, 10, {100, 5, 0}}};
    for (const Case& c : cases) {
        settings().setInt("lock", c.lock);
        load(scene);
        step();
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(object("Panel/Lock " + std::to_string(i)).activeSelf(), i > c.open)
                << "lock " << c.lock << " marker " << i;
        EXPECT_EQ(object("Panel/Unlocked").transform().localPosition(), c.unlockedAt) << c.lock;
    }
    LOCKMANAGERSCRIPT& script = *object("Locks").getComponent<LOCKMANAGERSCRIPT>();
    settings().setInt("lock", 2);
    // All ten markers show right after the call, including those the earlier count of 25 had
    // hidden. The next frame applies the saved count again, so with 2 saved, marker 2 hides and
    // marker 3 stays.
    script.LockAll();
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(object("Panel/Lock " + std::to_string(i)).activeSelf());
    step();
    EXPECT_FALSE(object("Panel/Lock 2").activeSelf());
    EXPECT_TRUE(object("Panel/Lock 3").activeSelf());
}

// An even count shows the steering and an odd one the buttons. The value -3 is there because -3 %
// 2 is -1 in C++, so a check for a remainder of 1 would take it for even.
TEST_F(GameTest, EachControlPressFlipsTheScheme) {
    struct Case {
        int c;
        bool buttons;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-3, true}, {INT_MAX, true}};
    const char* scene =
        R"({"name": "GamePlay", "objects": [{"name": "Steering", "active": false}, {"name": "Buttons"},
        {"name": "Controls", "components": [{"type": "ControlChange", "Steering": "Steering", "Buttons": "Buttons"}]}]})";
    for (const Case& c : cases) {
        settings().setInt("c", c.c);
        load(scene);
        step();
        EXPECT_EQ(object("Buttons").activeSelf(), c.buttons) << c.c;
        EXPECT_EQ(object("Steering").activeSelf(), !c.buttons) << c.c;
        // No frame is stepped after the press, so both objects must switch inside the call.
        object("Controls").getComponent<ControlChange>()->setControl();
        EXPECT_EQ(object("Buttons").activeSelf(), !c.buttons) << c.c << " pressed";
        EXPECT_EQ(object("Steering").activeSelf(), c.buttons) << c.c << " pressed";
    }
    // INT_MAX was the last case and is odd; its successor INT_MIN is even, so the alternation
    // holds across the wrap.
    EXPECT_EQ(settings().getInt("c"), INT_MIN) << "wraps, so the press past the range still flips";
    settings().setInt("c", 0);
    load(scene);
    step();
    ControlChange& control = *object("Controls").getComponent<ControlChange>();
    control.setControl();
    control.setControl();
    // The setting counts presses instead of switching between 0 and 1, so two presses from 0 leave
    // 2, which is even and shows the steering again.
    EXPECT_EQ(settings().getInt("c"), 2);
    EXPECT_TRUE(object("Steering").activeSelf());
    restart();
    EXPECT_EQ(settings().getInt("c"), 2);
}

// Both Jump and Resetposition place the robot at its parent's origin, not at the 1, 0, 2 of the
// scene. Positions are compared in local space because the stage itself stands at x 3.
TEST_F(MenuTest, TheMenuRobotJumpsFromItsPlaceAndGoesBack) {
    load(R"({"name": "mainmenu", "objects": [{"name": "Stage", "position": [3, 0, 0], "children": [
        {"name": "Robot", "position": [1, 0, 2], "components": [{"type": "Animator", "controller": "menu robot"}]}]},
        {"name": "Menu", "components": [{"type": "MenuJumpANimation", "Robot": "Stage/Robot"}]}]})");
    MenuJumpANimation& menu = *object("Menu").getComponent<MenuJumpANimation>();
    host::GameObject& robot = object("Stage/Robot");
    host::Animator& animator = *robot.getComponent<host::Animator>();
    step();
    menu.Jump();
    EXPECT_EQ(robot.transform().localPosition(), host::Vec3::zero());
    EXPECT_TRUE(animator.applyRootMotion);
    EXPECT_EQ(animator.currentState(0).name, "Jump Forward Left");
    step(30);
    EXPECT_GT(robot.transform().localPosition().z, 0.5f) << "the jump moves it by root motion";
    menu.Resetposition();
    EXPECT_FALSE(animator.applyRootMotion);
    EXPECT_EQ(robot.transform().localPosition(), host::Vec3::zero());
    EXPECT_NEAR(robot.transform().localEulerAngles().y, 7.5f, 1e-4f);
    // Half a second with root motion off must not move the robot, even if the jump state is still
    // playing.
    step(30);
    EXPECT_EQ(robot.transform().localPosition(), host::Vec3::zero()) << "root motion stays off";
}

TEST_F(GameTest, TheCarCameraRigIsSwitchedOnTheTaggedObject) {
    load(R"({"name": "GamePlay", "objects": [{"name": "Env", "active": false},
        {"name": "Rig", "tag": "carcamera", "components": [{"type": "CarCameraRig"}]},
        {"name": "Buttons", "components": [{"type": "Button_mmanager", "Env": "Env"}]}]})");
    // Checked before the first step, so the object must be switched on while the scene is being
    // loaded.
    EXPECT_TRUE(object("Env").activeSelf()) << "switched on at creation";
    CarCameraRig& rig = *object("Rig").getComponent<CarCameraRig>();
    const host::TypeInfo& kind = *host::findType("Button_mmanager");
    // Calls the operation by name through the type registry. The script is the only component the
    // scene gives "Buttons", and back() picks the last in the list.
    auto call = [&](const char* op) {
        kind.operation(op)->call(object("Buttons").components().back().get(), {});
    };
    call("removeComponent");
    EXPECT_FALSE(rig.enabled());
    call("enableComponent");
    EXPECT_TRUE(rig.enabled());
    EXPECT_TRUE(log().contains("disabled"));
    EXPECT_TRUE(log().contains("enabled"));
    // The rig is found by its tag at the time of the call, so after retagging, the same call must
    // leave it enabled.
    object("Rig").setTag("Untagged");
    call("removeComponent");
    EXPECT_TRUE(rig.enabled()) << "no tagged object, nothing switched";
}

// Opening the panel mutes the sound at once but stops time only after a delay. Closing restores
// the volume, and either cancels the pending pause or ends the pause.
TEST_F(GameTest, ThePausePanelPausesAfterATenthOfASecondUnlessClosedFirst) {
    load(
        R"({"name": "GamePlay", "objects": [{"name": "Pause", "active": false, "components": [{"type": "PausePanel"}]}]})");
    host::GameObject& panel = object("Pause");
    host::Time& time = world().time();
    step();
    panel.setActive(true);
    EXPECT_EQ(world().audio().masterVolume(), 0) << "silent at once";
    step(5); // 0.083 s
    EXPECT_EQ(time.timeScale(), 1);
    panel.setActive(false);
    EXPECT_EQ(world().audio().masterVolume(), 1);
    // Half a second is well past the delay, so a pause still pending from the closed panel would
    // show up here.
    step(30);
    EXPECT_EQ(time.timeScale(), 1) << "closed within 0.1 s: the game never pauses";

    panel.setActive(true);
    int frames = 0;
    while (time.timeScale() != 0 && frames < 30) {
        step();
        ++frames;
    }
    // A tenth of a second is 6 frames; up to 8 allows for the frames in which the wait starts and
    // ends. The cap of 30 stops the loop if the pause never comes.
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 8);
    panel.setActive(false);
    EXPECT_EQ(time.timeScale(), 1);
    EXPECT_EQ(world().audio().masterVolume(), 1);
}

} // namespace
