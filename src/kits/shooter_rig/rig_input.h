#pragma once
// The shooter kit's input, on the player object: the rig's controls read by
// name from the input configuration, so each reader sees this frame's state
// whatever the order of the hooks.
#include "host/reflect.h"

#include <string>

class RigInput : public host::Component {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string lookXAxis = "Mouse X";
    std::string lookYAxis = "Mouse Y";
    std::string zoomAxis = "Mouse Scroll Wheel";
    std::string fireButton = "Fire1";
    std::string aimButton = "Fire2";
    std::string jumpButton = "Jump";
    std::string sprintButton = "Sprint";
    std::string crouchButton = "Crouch";
    std::string proneButton = "Prone";
    std::string leanLeftButton = "Lean Left";
    std::string leanRightButton = "Lean Right";
    std::string useButton = "Use";
    std::string cameraToggleButton = "Toggle Camera";
    std::string grenadeButton = "Grenade";
    std::string meleeButton = "Melee";
    // Turns the controls off, for cut-scenes, menus and a dead player; a paused game (time scale 0)
    // reads no controls either.
    bool inputLocked = false;

    float moveX() const;
    float moveY() const;
    float lookX() const;
    float lookY() const;
    float zoom() const;
    bool fireHold() const { return held(fireButton); }
    bool aimHold() const { return held(aimButton); }
    bool jumpPress() const { return pressed(jumpButton); }
    bool sprintHold() const { return held(sprintButton); }
    bool crouchPress() const { return pressed(crouchButton); }
    bool pronePress() const { return pressed(proneButton); }
    bool leanLeftHold() const { return held(leanLeftButton); }
    bool leanRightHold() const { return held(leanRightButton); }
    bool usePress() const { return pressed(useButton); }
    bool toggleCameraPress() const { return pressed(cameraToggleButton); }
    bool toggleCameraHold() const { return held(cameraToggleButton); }
    bool grenadeHold() const { return held(grenadeButton); }
    bool meleePress() const { return pressed(meleeButton); }

    static void reflect(host::TypeBuilder<RigInput>& t);

private:
    bool live() const;
    bool held(const std::string& button) const;
    bool pressed(const std::string& button) const;
    float axis(const std::string& name) const;
};
