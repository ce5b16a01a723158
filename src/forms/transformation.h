#pragma once
// Runs the switches between the robot, car and lion forms: the old form goes
// at once, a transition object plays for 4 s with a fade from 3.35 s, then
// the new form stands where the old one stood.
#include "host/reflect.h"

class Transformation : public host::Component {
public:
    host::Ref<host::GameObject> Tocar;
    host::Ref<host::GameObject> OriginalRobot;
    host::Ref<host::GameObject> MainCamera;
    host::Ref<host::GameObject> OriginalCar;
    host::Ref<host::GameObject> ToRobot;
    host::Ref<host::GameObject> toRobotFromLion;
    host::Ref<host::GameObject> ToLion;
    host::Ref<host::GameObject> OriginalLion;
    host::Ref<host::GameObject> playerCanvas;
    host::Ref<host::GameObject> CarCanvas;
    host::Ref<host::GameObject> FadeImage;
    bool pressed = false;

    static constexpr float kFadeAt = 3.35f;
    static constexpr float kPlaceAt = 4;

    void update() override;

    void TransformTocar();
    void TransformToRobot();
    void TransformToLion();
    void TransformToRobotFromLion();
    void PlayFade();
    void PlaceOriginalCar();
    void PlaceOriginalRobot();
    void PlaceOriginalLion();
    void PlaceOriginalRobotFromLion();

    static void reflect(host::TypeBuilder<Transformation>& t);

private:
    void startTail(const char* completion);
    void enableOrbit(bool enabled);
};
