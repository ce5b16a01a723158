/*
 * Turns named axes and buttons of the engine's input into the rig's controls. The public readers
 * go through axis, held or pressed, and these three ask live first, so one condition silences the
 * whole rig: axes read 0 and buttons read false.
 */
#include "kits/shooter_rig/rig_input.h"

#include "host/world.h"

void RigInput::reflect(host::TypeBuilder<RigInput>& t) {
    t.field("horizontalAxis", &RigInput::horizontalAxis)
        .field("verticalAxis", &RigInput::verticalAxis)
        .field("lookXAxis", &RigInput::lookXAxis)
        .field("lookYAxis", &RigInput::lookYAxis)
        .field("zoomAxis", &RigInput::zoomAxis)
        .field("fireButton", &RigInput::fireButton)
        .field("aimButton", &RigInput::aimButton)
        .field("jumpButton", &RigInput::jumpButton)
        .field("sprintButton", &RigInput::sprintButton)
        .field("crouchButton", &RigInput::crouchButton)
        .field("proneButton", &RigInput::proneButton)
        .field("leanLeftButton", &RigInput::leanLeftButton)
        .field("leanRightButton", &RigInput::leanRightButton)
        .field("useButton", &RigInput::useButton)
        .field("cameraToggleButton", &RigInput::cameraToggleButton)
        .field("grenadeButton", &RigInput::grenadeButton)
        .field("meleeButton", &RigInput::meleeButton)
        .field("inputLocked", &RigInput::inputLocked);
}

float RigInput::moveX() const { return axis(horizontalAxis); }
float RigInput::moveY() const { return axis(verticalAxis); }
float RigInput::lookX() const { return axis(lookXAxis); }
float RigInput::lookY() const { return axis(lookYAxis); }
float RigInput::zoom() const { return axis(zoomAxis); }

// Evaluated on each call, so a lock set during a frame already counts for whoever reads later in
// it. Slow motion, say a time scale of 0.2, still passes.
bool RigInput::live() const { return !inputLocked && world().time().timeScale() > 0; }

bool RigInput::held(const std::string& button) const { return live() && world().input().getButton(button); }

// A press made while the controls are off is lost, not kept for later; held, in contrast, reports
// a button that is still down as soon as they are back.
bool RigInput::pressed(const std::string& button) const {
    return live() && world().input().getButtonDown(button);
}

float RigInput::axis(const std::string& name) const { return live() ? world().input().getAxis(name) : 0.0f; }

TRIFORM_COMPONENT(RigInput)
