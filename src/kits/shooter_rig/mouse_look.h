#pragma once
// The shooter kit's mouse look, on the camera pivot (the main camera's
// parent): turns the view by the rig's look axes within a pitch range and
// adds the weapons' recoil. In first person it turns the pivot itself; in
// third person the rig camera places the pivot from these angles.
#include "host/reflect.h"
#include "host/transform.h"

class RigInput;

class MouseLook : public host::Component {
public:
    host::Ref<host::GameObject> playerObj;
    // Degrees per unit of look axis.
    float sensitivityX = 4;
    float sensitivityY = 4;
    float minimumY = -85;
    float maximumY = 85;

    // Yaw and pitch of the view, and the recoil laid over them (easing back to 0).
    float rotationX = 0;
    float rotationY = 0;
    float recoilX = 0;
    float recoilY = 0;
    float recoilRecovery = 8;
    // The yaw change of this frame.
    float horizontalDelta = 0;
    // Game time at which the rig last moved the view on its own (a teleport, a view switch).
    float playerMovedTime = 0;
    bool thirdPerson = false;
    // Third person: the camera orbits while the player stands, the pivot keeps its yaw.
    bool idleOrbit = false;
    // The pivot's local rotation at start and the last yaw and pitch rotations applied.
    host::Quat originalRotation;
    host::Quat xQuaternion;
    host::Quat yQuaternion;

    void start() override;
    void update() override;

    static void reflect(host::TypeBuilder<MouseLook>& t);

private:
    RigInput* input() const;
};
