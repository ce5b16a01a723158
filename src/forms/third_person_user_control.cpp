/*
 * Gathers jump presses per frame and movement per physics step, then passes both to the character
 * in one Move call. update latches a jump in m_Jump, and fixedUpdate hands it over and clears it,
 * so a press between two steps is not lost. An on-screen jump with F set also schedules a cube at
 * the take-off point, and touching an object tagged "floor cube" removes that object and shows the
 * crack effect.
 */
#include "forms/third_person_user_control.h"

#include "host/log.h"
#include "host/world.h"
#include "kits/vehicle/vehicle_game_control.h"

void ThirdPersonUserControl::reflect(host::TypeBuilder<ThirdPersonUserControl>& t) {
    t.field("m_CamForward", &ThirdPersonUserControl::m_CamForward)
        .field("m_Move", &ThirdPersonUserControl::m_Move)
        .field("m_Jump", &ThirdPersonUserControl::m_Jump)
        .field("pos", &ThirdPersonUserControl::pos)
        .field("F", &ThirdPersonUserControl::F)
        .field("FloorCube", &ThirdPersonUserControl::FloorCube)
        .field("CrackEffect", &ThirdPersonUserControl::CrackEffect)
        .field("h", &ThirdPersonUserControl::h)
        .field("v", &ThirdPersonUserControl::v)
        .op("EnableFloor", &ThirdPersonUserControl::EnableFloor);
}

void ThirdPersonUserControl::start() {
    if (host::GameObject* cam = world().findWithTag("MainCamera"))
        m_Cam = &cam->transform();
    else
        host::logWarning("Warning: no main camera found. Third person character needs a Camera tagged "
                         "\"MainCamera\", for camera-relative controls.");
    m_Character = getComponent<ThirdPersonCharacter>();
}

void ThirdPersonUserControl::update() {
    VehicleGameControl* control = VehicleGameControl::instance();
    // A jump still waiting for fixedUpdate blocks a new reading, which leaves the on-screen flag
    // raised for a later frame.
    if (m_Jump || !control) return;
    if (control->controlMode == VehicleGameControl::kKeyboard) {
        m_Jump = world().input().getButtonDown("Jump");
    } else if (control->controlMode == VehicleGameControl::kOnScreen && control->jump) {
        m_Jump = true;
        control->jump = false;
        if (F) {
            // Kept now because EnableFloor runs 0.3 s later, when the character may have moved on.
            pos = transform().position();
            invoke("EnableFloor", 0.3f);
        }
        host::logInfo("jump Started ");
    }
}

void ThirdPersonUserControl::fixedUpdate() {
    const host::Input& input = world().input();
    // Without a control instance h and v keep their last values.
    if (VehicleGameControl* control = VehicleGameControl::instance()) {
        if (control->controlMode == VehicleGameControl::kKeyboard) {
            h = input.getAxis("Horizontal");
            v = input.getAxis("Vertical");
        } else if (control->controlMode == VehicleGameControl::kOnScreen) {
            h = input.getAxis("HorizontalJoystick");
            v = input.getAxis("VerticalJoystick");
        }
    }
    const bool crouch = input.getKey(host::Key::C);
    if (m_Cam) {
        // Height is dropped and the length restored: a camera pitched 60 degrees down has a flat
        // forward of length 0.5, which would otherwise halve the forward move.
        m_CamForward = host::scale(m_Cam->forward(), {1, 0, 1}).normalized();
        m_Move = m_CamForward * v + m_Cam->right() * h;
    } else {
        m_Move = host::Vec3::forward() * v + host::Vec3::right() * h;
    }
    if (input.getKey(host::Key::LeftShift)) m_Move *= 0.5f;
    if (m_Character) m_Character->Move(m_Move, crouch, m_Jump);
    m_Jump = false;
}

void ThirdPersonUserControl::EnableFloor() {
    // The position dates from the take-off, the rotation from this call. The copy is activated
    // explicitly, so FloorCube itself may be kept inactive.
    if (FloorCube) world().instantiate(*FloorCube, pos, transform().rotation()).setActive(true);
}

void ThirdPersonUserControl::onTriggerEnter(host::Collider& other) {
    if (!other.gameObject().compareTag("floor cube")) return;
    host::logInfo("Entered");
    if (CrackEffect) {
        CrackEffect->setActive(true);
        CrackEffect->transform().setPosition(transform().position());
    }
    world().destroy(other.gameObject());
}

TRIFORM_COMPONENT(ThirdPersonUserControl)
