#pragma once
// The robot colour shop: shows one of four colour variants on the shared
// form materials, saves the choice at every step and sells the variants for
// coins. Any scene with a ChangeRobot applies the saved choice at its start.
// The menu's two robots are the level's robot parts, copied into the menu
// scene (scenes share no objects), on the same materials, so the choice shows
// on them as it will in the level. They stand on where the level's ground
// would be or wholly under it, so no shadow floats across them.
#include "host/material.h"
#include "host/reflect.h"
#include "host/ui.h"

#include <vector>

class ChangeRobot : public host::Component {
public:
    host::Ref<host::Text> priceText;
    host::Ref<host::GameObject> UnlockButton;
    host::Ref<host::GameObject> PlayButton;
    host::Ref<host::GameObject> RotateCube;
    host::Material* Robot = nullptr;
    host::Material* Lion = nullptr;
    host::Material* LionHair = nullptr;
    host::Material* Car = nullptr;
    const host::Texture* BlueRobot = nullptr;
    const host::Texture* BlueLion = nullptr;
    const host::Texture* Bluehair = nullptr;
    const host::Texture* Bluecar = nullptr;
    const host::Texture* GreenRobot = nullptr;
    const host::Texture* GreenLion = nullptr;
    const host::Texture* Greenhair = nullptr;
    const host::Texture* Greencar = nullptr;
    const host::Texture* OrangeRobot = nullptr;
    const host::Texture* OrangeLion = nullptr;
    const host::Texture* Orangehair = nullptr;
    const host::Texture* Orangecar = nullptr;
    const host::Texture* PinkRobot = nullptr;
    const host::Texture* PinkLion = nullptr;
    const host::Texture* Pinkhair = nullptr;
    const host::Texture* Pinkcar = nullptr;
    int CurrentPrice = 0;
    // Robot 1 first.
    std::vector<int> prices;
    // The designer's value is the robot chosen at the first run.
    int RobotNumber = 1;

    static constexpr int kRobots = 4;

    void start() override;
    void update() override;

    void NextTexture();
    void PreviousTexture();
    void UnlockRobot();
    void ApplyTexture();

    static void reflect(host::TypeBuilder<ChangeRobot>& t);

private:
    bool shown(int robot) const { return robot >= 1 && robot <= kRobots; }
    // A robot without a price keeps the price shown before and cannot be bought.
    bool forSale(int robot) const { return shown(robot) && static_cast<size_t>(robot) <= prices.size(); }
    bool inMenu() const;
    void show(int robot, const char* effect);
};
