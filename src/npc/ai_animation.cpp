// What the animator shows beside "AnimState": how much of its gait's speed the
// NPC makes, whether it stands watch or aims, its hits and its death. A name
// is written only when the installed asset has it, so a plainer asset stays
// silent.
#include "host/world.h"
#include "kits/shooter_npc/npc_health.h"
#include "npc/ai.h"

#include <algorithm>

namespace {
void setBoolIfPresent(host::Animator& a, const char* name, bool value) {
    if (a.hasParameter(name)) a.setBool(name, value);
}
} // namespace

float AI::gaitFraction() const {
    const host::NavMeshAgent* a = agent.get();
    if (!a || a->speed <= 0) return 0;
    return std::min(1.0f, a->velocity().magnitude() / a->speed);
}

bool AI::aiming() const {
    const host::Transform* t = target.get();
    return t && targetVisible && host::distance(transform().position(), t->position()) < shootRange;
}

void AI::feedAnimator() {
    host::Animator* animator = AnimatorComponent.get();
    if (!animator) return;
    if (animator->hasParameter("Speed")) animator->setFloat("Speed", gaitFraction());
    const bool aim = aiming();
    setBoolIfPresent(*animator, "Aim", aim);
    const bool alerted = target || heardPlayer || heardTarget;
    setBoolIfPresent(*animator, "Watch", !aim && (alerted || (standWatch && !followPlayer)));
    if (attackedTime != hitSeen_ && animator->hasParameter("Hit")) animator->setTrigger("Hit");
    hitSeen_ = attackedTime;
}

void AI::onDisable() {
    const NpcHealth* health = CharacterDamageComponent.get();
    if (host::Animator* animator = AnimatorComponent.get(); animator && health && health->dead)
        setBoolIfPresent(*animator, "Dead", true);
}

void AI::resetAnimatorFeed() {
    hitSeen_ = attackedTime;
    if (host::Animator* animator = AnimatorComponent.get()) setBoolIfPresent(*animator, "Dead", false);
}
