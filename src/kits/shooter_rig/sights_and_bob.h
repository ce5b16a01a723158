#pragma once
// The shooter kit's sights and bob, on the player object: how strongly the
// head bob and the camera animations move the view (less while aiming,
// more while sprinting), the roll settings of the rig camera, the view's
// side and raise sway from looking around, and the gun's dip after a landing.
#include "host/math.h"
#include "host/reflect.h"

class SightsAndBob : public host::Component {
public:
    // Bob amounts while walking; the current ones scale them by stance and aim.
    host::Vec3 walkBobPos{0.04f, 0.05f, 0};
    host::Vec3 walkBobAngles{0.02f, 0.02f, 0.03f};
    float zoomBobScale = 0.25f;
    float sprintBobScale = 1.6f;
    host::Vec3 bobPosAmt{0.04f, 0.05f, 0};
    host::Vec3 bobAnglesAmt{0.02f, 0.02f, 0.03f};

    // Degrees of roll per unit of strafing, and look roll factors.
    float walkStrafeRoll = 1;
    float sprintStrafeRoll = 2;
    float lookRoll = 0.01f;
    float swimLookRoll = 0.01f;
    float slowMotionLookRoll = 0.01f;
    float rollReturnSpeed = 4;
    float swimRollReturnSpeed = 2;

    // View sway from the look axes this frame, eased.
    float swayAmount = 0.02f;
    float swaySpeed = 8;
    float side = 0;
    float raise = 0;
    // Downward offset of the gun (the landing dip), set by the rig camera.
    float gunJumpAmt = 0;

    void update() override;

    static void reflect(host::TypeBuilder<SightsAndBob>& t);
};
