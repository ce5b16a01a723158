#pragma once
// Drives its animated character from the on-screen stick, relative to the
// main camera, through the joystick locomotion kit.
#include "host/animation.h"
#include "host/reflect.h"
#include "kits/joystick/joystick_locomotion.h"

#include <optional>

class LocomotionPlayer : public host::Component {
public:
    LocomotionPlayer() = default;
    // A copy finds its own animation controller when it starts.
    LocomotionPlayer(const LocomotionPlayer& o) : Component(o) {}

    void start() override;
    void update() override;

    static void reflect(host::TypeBuilder<LocomotionPlayer>& t);

protected:
    host::Ref<host::Animator> animator;

private:
    float speed = 0;
    float direction = 0;
    std::optional<JoystickLocomotion> locomotion;
};
