/*
 * Carries out move requests for a character. Move converts the request to local turn and forward
 * amounts, probes the ground, then handles jumping or falling, crouching and the animator's
 * parameters. The probe comes early because the later steps depend on m_IsGrounded and the ground
 * normal. On the ground, onAnimatorMove turns root motion into body velocity; in the air, the body
 * moves by physics with extra gravity. start must run first, as it finds the components and
 * records the standing capsule and probe distance.
 */
#include "forms/third_person_character.h"

#include "host/world.h"

#include <cmath>

void ThirdPersonCharacter::reflect(host::TypeBuilder<ThirdPersonCharacter>& t) {
    t.field("m_MovingTurnSpeed", &ThirdPersonCharacter::m_MovingTurnSpeed)
        .field("m_StationaryTurnSpeed", &ThirdPersonCharacter::m_StationaryTurnSpeed)
        .field("m_JumpPower", &ThirdPersonCharacter::m_JumpPower)
        .field("m_GravityMultiplier", &ThirdPersonCharacter::m_GravityMultiplier)
        .field("m_RunCycleLegOffset", &ThirdPersonCharacter::m_RunCycleLegOffset)
        .field("m_MoveSpeedMultiplier", &ThirdPersonCharacter::m_MoveSpeedMultiplier)
        .field("m_AnimSpeedMultiplier", &ThirdPersonCharacter::m_AnimSpeedMultiplier)
        .field("m_GroundCheckDistance", &ThirdPersonCharacter::m_GroundCheckDistance)
        .field("m_IsGrounded", &ThirdPersonCharacter::m_IsGrounded)
        .field("m_TurnAmount", &ThirdPersonCharacter::m_TurnAmount)
        .field("m_ForwardAmount", &ThirdPersonCharacter::m_ForwardAmount)
        .field("m_Crouching", &ThirdPersonCharacter::m_Crouching)
        .field("m_StepInterval", &ThirdPersonCharacter::m_StepInterval)
        .field("footsSoundActive", &ThirdPersonCharacter::footsSoundActive)
        .field("m_FootstepSounds", &ThirdPersonCharacter::m_FootstepSounds)
        .field("m_StepCycle", &ThirdPersonCharacter::m_StepCycle)
        .field("m_NextStep", &ThirdPersonCharacter::m_NextStep)
        .field("m_Jumping", &ThirdPersonCharacter::m_Jumping);
}

void ThirdPersonCharacter::start() {
    m_AudioSource = getComponent<host::AudioSource>();
    m_Animator = getComponent<host::Animator>();
    m_Rigidbody = getComponent<host::Rigidbody>();
    m_Capsule = getComponent<host::CapsuleCollider>();
    if (m_Capsule) {
        m_CapsuleHeight = m_Capsule->height;
        m_CapsuleCenter = m_Capsule->center;
    }
    m_StepCycle = 0;
    m_NextStep = 0;
    // Collisions must not tip the body over; turning is done on the transform in
    // applyExtraTurnRotation.
    if (m_Rigidbody) m_Rigidbody->setFreezeRotation(true);
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void ThirdPersonCharacter::Move(host::Vec3 move, bool crouch, bool jump) {
    // A diagonal (1, 0, 1) is cut to length 1, so it is no faster than straight ahead. Shorter
    // requests keep their length and give slower movement.
    if (move.magnitude() > 1) move = move.normalized();
    move = transform().inverseTransformDirection(move);
    checkGroundStatus();
    move = host::projectOnPlane(move, m_GroundNormal);
    // Radians in the character's own frame: straight ahead gives 0, directly right about 1.57, and
    // a zero move gives 0.
    m_TurnAmount = std::atan2(move.x, move.z);
    m_ForwardAmount = move.z;
    applyExtraTurnRotation();
    if (m_IsGrounded)
        handleGroundedMovement(crouch, jump);
    else
        handleAirborneMovement();
    scaleCapsuleForCrouching(crouch);
    preventStandingInLowHeadroom();
    updateAnimator(move);
}

void ThirdPersonCharacter::checkGroundStatus() {
    host::RaycastHit hit;
    // Starting 0.1 above the position keeps the ray from beginning inside the floor. A distance of
    // 0.3 reaches 0.2 below the position, while the 0.01 used when rising stops 0.09 above it.
    const host::Vec3 from = transform().position() + host::Vec3::up() * 0.1f;
    if (world().physics().raycast(from, host::Vec3::down(), hit, m_GroundCheckDistance)) {
        m_GroundNormal = hit.normal;
        m_IsGrounded = true;
        if (m_Animator) m_Animator->applyRootMotion = true;
    } else {
        m_IsGrounded = false;
        m_GroundNormal = host::Vec3::up();
        if (m_Animator) m_Animator->applyRootMotion = false;
    }
}

void ThirdPersonCharacter::applyExtraTurnRotation() {
    // With 180 standing and 360 moving, a forward amount of 0.5 gives 270, which the turn amount
    // then scales.
    const float turnSpeed = host::lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    transform().rotate(host::Vec3(0, m_TurnAmount * turnSpeed * world().time().deltaTime(), 0));
}

namespace {
// State names are qualified ("Base Layer.Grounded"); designers speak of the last part.
bool inState(const host::AnimatorStateInfo& info, std::string_view name) {
    if (info.name == name) return true;
    // The character before the match must be a dot, so "Base Layer.Grounded" fits "Grounded" but
    // "NotGrounded" does not. The size test keeps that index in range.
    return info.name.size() > name.size() && info.name.ends_with(name) &&
           info.name[info.name.size() - name.size() - 1] == '.';
}
} // namespace

void ThirdPersonCharacter::handleGroundedMovement(bool crouch, bool jump) {
    if (!jump || crouch || !m_Animator || !inState(m_Animator->currentState(0), "Grounded")) return;
    if (m_Rigidbody) {
        // Replacing just the vertical speed carries the horizontal run-up into the jump.
        const host::Vec3 v = m_Rigidbody->velocity();
        m_Rigidbody->setVelocity({v.x, m_JumpPower, v.z});
    }
    // Cleared here without waiting for the next probe, so the crouch and animator steps of this
    // same Move already treat the character as airborne.
    m_IsGrounded = false;
    m_Animator->applyRootMotion = false;
    m_GroundCheckDistance = 0.1f;
}

void ThirdPersonCharacter::handleAirborneMovement() {
    if (!m_Rigidbody) return;
    const host::Vec3 gravity = world().physics().gravity();
    // One gravity is subtracted because physics applies that share itself: a multiplier of 2 adds
    // one further gravity, and 1 adds nothing.
    m_Rigidbody->addForce(gravity * m_GravityMultiplier - gravity);
    // A rising character must not find the ground it just left. A body resting
    // on the ground reads a vertical speed of exactly 0, which is not rising.
    m_GroundCheckDistance = m_Rigidbody->velocity().y <= 0 ? m_OrigGroundCheckDistance : 0.01f;
}

// Tests for room to stand by sweeping a sphere up through the standing height, not the halved one.
// With radius 0.4 and height 1.8, the sphere has radius 0.2, starts 0.2 up and travels 1.6.
bool ThirdPersonCharacter::headroomBlocked() {
    if (!m_Capsule || !m_Rigidbody) return false;
    const float r = m_Capsule->radius * k_Half;
    host::RaycastHit hit;
    return world().physics().sphereCast(m_Rigidbody->position() + host::Vec3::up() * r, r, host::Vec3::up(),
                                        hit, m_CapsuleHeight - r, host::kAllLayers,
                                        host::QueryTriggers::Ignore);
}

void ThirdPersonCharacter::scaleCapsuleForCrouching(bool crouch) {
    if (!m_Capsule) return;
    if (m_IsGrounded && crouch) {
        // The capsule is halved from its current size, so doing it again on each call while
        // crouched would shrink it towards nothing.
        if (m_Crouching) return;
        m_Capsule->height = m_Capsule->height / 2;
        m_Capsule->center = m_Capsule->center / 2;
        m_Crouching = true;
        return;
    }
    // With no room above, the capsule keeps its present size and the character counts as crouching
    // until a later call finds space.
    if (headroomBlocked()) {
        m_Crouching = true;
        return;
    }
    m_Capsule->height = m_CapsuleHeight;
    m_Capsule->center = m_CapsuleCenter;
    m_Crouching = false;
}

void ThirdPersonCharacter::preventStandingInLowHeadroom() {
    if (!m_Crouching && headroomBlocked()) m_Crouching = true;
}

void ThirdPersonCharacter::updateAnimator(host::Vec3 move) {
    if (!m_Animator) return;
    const float dt = world().time().deltaTime();
    m_Animator->setFloat("Forward", m_ForwardAmount, 0.1f, dt);
    m_Animator->setFloat("Turn", m_TurnAmount, 0.1f, dt);
    m_Animator->setBool("Crouch", m_Crouching);
    m_Animator->setBool("OnGround", m_IsGrounded);
    if (!m_IsGrounded && m_Rigidbody) m_Animator->setFloat("Jump", m_Rigidbody->velocity().y);
    // A normalized time of 1.5 plus an offset of 0.2 wraps to 0.7. That is the second half of the
    // cycle, so the jump leg gets the negative sign.
    const float runCycle = host::repeat(m_Animator->currentState(0).normalizedTime + m_RunCycleLegOffset, 1);
    const float jumpLeg = (runCycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
    if (m_IsGrounded) m_Animator->setFloat("JumpLeg", jumpLeg);
    if (!m_Crouching) progressStepCycle(move.magnitude());
    m_Animator->speed = m_IsGrounded && move.sqrMagnitude() > 0 ? m_AnimSpeedMultiplier : 1.0f;
}

void ThirdPersonCharacter::progressStepCycle(float speed) {
    if (m_Rigidbody && m_Rigidbody->velocity().sqrMagnitude() > 0)
        m_StepCycle += speed * world().time().fixedDeltaTime();
    // Both counters start at 0, so the first movement sounds a step at once. At speed 1 with 0.02
    // s steps, an interval of 0.5 then takes about 25 calls.
    if (!(m_StepCycle > m_NextStep)) return;
    m_NextStep = m_StepCycle + m_StepInterval;
    if (footsSoundActive) playFootStepAudio();
}

void ThirdPersonCharacter::playFootStepAudio() {
    // Entry 0 holds the last sound, so the same one never plays twice running.
    if (!m_IsGrounded || !m_AudioSource || m_FootstepSounds.size() < 2) return;
    const auto n = static_cast<size_t>(world().random().range(1, static_cast<int>(m_FootstepSounds.size())));
    m_AudioSource->clip = m_FootstepSounds[n];
    m_AudioSource->playOneShot(m_AudioSource->clip);
    // Swaps the played clip into entry 0: from A, B, C with n = 2, C plays and the list becomes C,
    // B, A.
    m_FootstepSounds[n] = m_FootstepSounds[0];
    m_FootstepSounds[0] = m_AudioSource->clip;
}

void ThirdPersonCharacter::onAnimatorMove() {
    const float dt = world().time().deltaTime();
    // A zero frame time, as in a pause, would divide by zero below.
    if (!m_IsGrounded || dt <= 0 || !m_Animator || !m_Rigidbody) return;
    // Displacement over time gives velocity: 0.05 units in 0.02 s is 2.5 units per second. The
    // vertical part is then taken from the body, so the animation does not override falling.
    host::Vec3 v = m_Animator->deltaPosition() * m_MoveSpeedMultiplier / dt;
    v.y = m_Rigidbody->velocity().y;
    m_Rigidbody->setVelocity(v);
}

TRIFORM_COMPONENT(ThirdPersonCharacter)
