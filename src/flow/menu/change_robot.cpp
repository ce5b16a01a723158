/*
 * Runs a colour selector around RobotNumber, which is mirrored in the saved "robotNumber"; owning
 * a robot is a saved 1 under its number as the key. NextTexture and PreviousTexture go through
 * show, which plays an effect, saves the choice and has ApplyTexture swap the material textures a
 * moment later. In the menu, update sets the play and unlock buttons from the saved ownership
 * every frame, so UnlockRobot only has to write settings.
 */
#include "flow/menu/change_robot.h"

#include "host/animation.h"
#include "host/log.h"
#include "host/saturating.h"
#include "host/world.h"

#include <array>
#include <string>

void ChangeRobot::reflect(host::TypeBuilder<ChangeRobot>& t) {
    t.field("priceText", &ChangeRobot::priceText)
        .field("UnlockButton", &ChangeRobot::UnlockButton)
        .field("PlayButton", &ChangeRobot::PlayButton)
        .field("RotateCube", &ChangeRobot::RotateCube)
        .field("Robot", &ChangeRobot::Robot)
        .field("Lion", &ChangeRobot::Lion)
        .field("LionHair", &ChangeRobot::LionHair)
        .field("Car", &ChangeRobot::Car)
        .field("BlueRobot", &ChangeRobot::BlueRobot)
        .field("BlueLion", &ChangeRobot::BlueLion)
        .field("Bluehair", &ChangeRobot::Bluehair)
        .field("Bluecar", &ChangeRobot::Bluecar)
        .field("GreenRobot", &ChangeRobot::GreenRobot)
        .field("GreenLion", &ChangeRobot::GreenLion)
        .field("Greenhair", &ChangeRobot::Greenhair)
        .field("Greencar", &ChangeRobot::Greencar)
        .field("OrangeRobot", &ChangeRobot::OrangeRobot)
        .field("OrangeLion", &ChangeRobot::OrangeLion)
        .field("Orangehair", &ChangeRobot::Orangehair)
        .field("Orangecar", &ChangeRobot::Orangecar)
        .field("PinkRobot", &ChangeRobot::PinkRobot)
        .field("PinkLion", &ChangeRobot::PinkLion)
        .field("Pinkhair", &ChangeRobot::Pinkhair)
        .field("Pinkcar", &ChangeRobot::Pinkcar)
        .field("CurrentPrice", &ChangeRobot::CurrentPrice)
        .field("prices", &ChangeRobot::prices)
        .field("RobotNumber", &ChangeRobot::RobotNumber)
        .op("NextTexture", &ChangeRobot::NextTexture)
        .op("PreviousTexture", &ChangeRobot::PreviousTexture)
        .op("UnlockRobot", &ChangeRobot::UnlockRobot)
        .op("ApplyTexture", &ChangeRobot::ApplyTexture);
}

bool ChangeRobot::inMenu() const { return world().scenes().activeName() == "mainmenu"; }

void ChangeRobot::start() {
    host::logInfo("i am here");
    host::Settings& s = world().settings();
    // The first run ends here: robot 1 is owned from now on.
    if (s.getInt("1") != 1) {
        // The key "1" is both robot 1's ownership and the first-run mark. The designer's
        // RobotNumber is therefore saved only while the mark is missing; later starts read back
        // the saved choice.
        s.setInt("1", 1);
        s.setInt("robotNumber", RobotNumber);
    }
    RobotNumber = s.getInt("robotNumber");
    ApplyTexture();
}

void ChangeRobot::update() {
    if (!inMenu()) return;
    const bool owned = world().settings().getInt(std::to_string(RobotNumber)) == 1;
    if (PlayButton) PlayButton->setActive(owned);
    if (UnlockButton) UnlockButton->setActive(!owned);
}

void ChangeRobot::ApplyTexture() {
    // Guards the table index below: a saved number outside 1 to 4 leaves materials and price as
    // they are.
    if (!shown(RobotNumber)) return;
    const auto index = static_cast<size_t>(RobotNumber - 1);
    if (forSale(RobotNumber)) {
        CurrentPrice = prices[index];
        if (inMenu() && priceText) priceText->text = std::to_string(CurrentPrice);
    }
    // Rows follow the robot numbers and columns follow the materials array below, so robot 3's car
    // texture is rows[2][3]. Reordering one array without the other would put textures on the
    // wrong forms.
    const std::array<std::array<const host::Texture*, 4>, kRobots> rows{{
        {BlueRobot, BlueLion, Bluehair, Bluecar},
        {GreenRobot, GreenLion, Greenhair, Greencar},
        {OrangeRobot, OrangeLion, Orangehair, Orangecar},
        {PinkRobot, PinkLion, Pinkhair, Pinkcar},
    }};
    const std::array<host::Material*, 4> materials{Robot, Lion, LionHair, Car};
    for (size_t m = 0; m < materials.size(); ++m)
        if (materials[m]) materials[m]->setMainTexture(rows[index][m]);
}

void ChangeRobot::show(int robot, const char* effect) {
    if (RotateCube)
        if (auto* animator = RotateCube->getComponent<host::Animator>()) animator->play(effect);
    // The number and its setting change at once, the textures 0.2 s later. Quick presses thus step
    // on from the newest number, and ApplyTexture shows whichever robot is current when it runs.
    RobotNumber = robot;
    world().settings().setInt("robotNumber", RobotNumber);
    invoke("ApplyTexture", 0.2f);
}

// Wraps forwards: 3 goes to 4, and 4 goes to 1.
void ChangeRobot::NextTexture() { show(RobotNumber >= kRobots ? 1 : RobotNumber + 1, "selection effect"); }

void ChangeRobot::PreviousTexture() {
    // Wraps backwards: 1 goes to 4, and so does a saved 0.
    show(RobotNumber <= 1 ? kRobots : RobotNumber - 1, "selection effect 1");
}

void ChangeRobot::UnlockRobot() {
    // Without this check a robot lacking a price could be sold at the CurrentPrice left by the one
    // shown before.
    if (!forSale(RobotNumber)) return;
    host::Settings& s = world().settings();
    const int coins = s.getInt("coins");
    // A balance equal to the price is enough: 500 coins buy a robot at 500 and leave 0.
    if (coins < CurrentPrice) return;
    s.setInt("coins", host::saturatingSub(coins, CurrentPrice));
    s.setInt(std::to_string(RobotNumber), 1);
}

TRIFORM_COMPONENT(ChangeRobot)
