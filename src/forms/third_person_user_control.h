#pragma once
// Turns the player's controls into a camera-relative move request for the
// walking form, and runs the floor-cube effect of on-screen jumps.
#include "forms/third_person_character.h"
#include "host/reflect.h"

class ThirdPersonUserControl : public host::Component {
public:
    host::Ref<ThirdPersonCharacter> m_Character;
    host::Ref<host::Transform> m_Cam;
    host::Vec3 m_CamForward;
    host::Vec3 m_Move;
    bool m_Jump = false;
    host::Vec3 pos;
    bool F = false;
    host::Ref<host::GameObject> FloorCube;
    host::Ref<host::GameObject> CrackEffect;
    float h = 0;
    float v = 0;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(host::Collider& other) override;
    void EnableFloor();

    static void reflect(host::TypeBuilder<ThirdPersonUserControl>& t);
};
