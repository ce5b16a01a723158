#pragma once
// A player form's registration: when the form becomes active it points the
// fire manager at itself, sets the main camera up for itself and swaps the
// on-screen buttons. It also spawns the form's missiles and magic.
#include "host/reflect.h"

#include <vector>

class RegisterMe : public host::Component {
public:
    std::vector<host::Ref<host::GameObject>> RemoveButton;
    std::vector<host::Ref<host::GameObject>> ShowButtons;
    host::Ref<host::GameObject> MyShootPoint;
    host::Ref<host::GameObject> Me;
    host::Ref<host::GameObject> FireManager;
    host::Ref<host::GameObject> camera;
    host::Ref<host::GameObject> Aim;
    host::Ref<host::GameObject> MyMissile;
    host::Ref<host::GameObject> Missile;
    host::Ref<host::GameObject> Magic;
    bool MyFocus = false;
    float MyDistance = 0;
    float MyHeight = 0;

    void onEnable() override;
    void fixedUpdate() override;
    void CameraSetting();
    void initiateFire();
    void initiateMagic();

    static void reflect(host::TypeBuilder<RegisterMe>& t);

private:
    void launch(const host::Ref<host::GameObject>& projectile);
};
