/*
 * The members carry state between the steps of one Move call and from one call to the next, and
 * onAnimatorMove reads the grounded flag they leave.
 */
#pragma once
// Carries out a walking form's move request: turning, ground probe, jumps,
// crouching, the locomotion parameters, root motion and footsteps.
#include "host/animation.h"
#include "host/audio.h"
#include "host/physics.h"
#include "host/reflect.h"

#include <vector>

class ThirdPersonCharacter : public host::Component {
public:
    // Turn rates for full forward movement and for standing; the forward amount blends between
    // them.
    float m_MovingTurnSpeed = 360;
    float m_StationaryTurnSpeed = 180;
    float m_JumpPower = 12;
    float m_GravityMultiplier = 2;
    float m_RunCycleLegOffset = 0.2f;
    float m_MoveSpeedMultiplier = 1;
    float m_AnimSpeedMultiplier = 1;
    // Changes at run time: shortened on a jump and while rising, then set back from
    // m_OrigGroundCheckDistance.
    float m_GroundCheckDistance = 0.1f;
    host::Ref<host::Rigidbody> m_Rigidbody;
    host::Ref<host::Animator> m_Animator;
    bool m_IsGrounded = false;
    float m_OrigGroundCheckDistance = 0;
    float m_TurnAmount = 0;
    float m_ForwardAmount = 0;
    host::Vec3 m_GroundNormal;
    // Standing size, recorded at start and restored on standing up; also the height that the
    // headroom test sweeps.
    float m_CapsuleHeight = 0;
    host::Vec3 m_CapsuleCenter;
    host::Ref<host::CapsuleCollider> m_Capsule;
    bool m_Crouching = false;
    float m_StepInterval = 0;
    bool footsSoundActive = false;
    // Reordered as steps play, so the order is not stable. Fewer than two entries means silence.
    std::vector<const host::AudioClip*> m_FootstepSounds;
    float m_StepCycle = 0;
    // The step cycle must exceed this value before another footstep is due.
    float m_NextStep = 0;
    bool m_Jumping = false;
    host::Ref<host::AudioSource> m_AudioSource;

    static constexpr float k_Half = 0.5f;

    void start() override;
    void Move(host::Vec3 move, bool crouch, bool jump);
    void onAnimatorMove() override;

    static void reflect(host::TypeBuilder<ThirdPersonCharacter>& t);

private:
    void checkGroundStatus();
    void applyExtraTurnRotation();
    void handleGroundedMovement(bool crouch, bool jump);
    void handleAirborneMovement();
    void scaleCapsuleForCrouching(bool crouch);
    void preventStandingInLowHeadroom();
    bool headroomBlocked();
    void updateAnimator(host::Vec3 move);
    void progressStepCycle(float speed);
    void playFootStepAudio();
};
