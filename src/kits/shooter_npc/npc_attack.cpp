/*
 * Fires an NPC's shots as rays from its eye point towards the last place it saw its target. fire()
 * limits the rate and starts a burst routine, which calls shootOnce() for each shot and checks
 * between shots that the fight is still on. A shot strays within the spread cone, passes over the
 * shooter's own parts and hands its damage to what it meets. The ShooterNpc on the same object
 * supplies the aim, the search mask and the target.
 */
#include "kits/shooter_npc/npc_attack.h"

#include "host/log.h"
#include "host/saturating.h"
#include "host/world.h"
#include "kits/shooter_npc/npc_health.h"
#include "kits/shooter_npc/shooter_npc.h"

#include <cmath>

namespace {

// Climbs the parents from `t`; the root counts as within itself.
bool within(const host::Transform& t, const host::GameObject& root) {
    for (const host::Transform* p = &t; p; p = p->parent())
        if (&p->gameObject() == &root) return true;
    return false;
}

// Turns `dir` by up to `degrees` off its line, evenly over the cone's disc.
host::Vec3 spreadOut(host::Vec3 dir, float degrees, host::Random& random) {
    if (degrees <= 0) return dir;
    // A nearly vertical line has almost no cross product with up, so a fixed side axis serves
    // there.
    const host::Vec3 side =
        std::fabs(dir.y) < 0.99f ? host::cross(host::Vec3::up(), dir).normalized() : host::Vec3::right();
    // The square root keeps shots from bunching at the centre: a random value of 0.25 gives half
    // the full angle, matching the quarter of the disc's area inside it.
    const float off = degrees * std::sqrt(random.value());
    const float around = random.range(0.0f, 360.0f);
    const host::Vec3 tilted = host::Quat::angleAxis(off, side) * dir;
    return host::Quat::angleAxis(around, dir) * tilted;
}

// NpcHealth on the object or a parent takes precedence. Otherwise the nearest enabled component
// upwards with an ApplyDamage operation taking a float gets the damage, and the search stops there
// so one shot hurts once.
void hurt(host::GameObject& hitObject, float amount, host::GameObject& attacker) {
    if (NpcHealth* health = hitObject.getComponentInParent<NpcHealth>()) {
        health->applyDamage(amount, &attacker, false);
        return;
    }
    for (const host::Transform* t = &hitObject.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components()) {
            const host::OperationInfo* op = c->type().operation("ApplyDamage");
            if (op && op->arg == host::ArgKind::Float && c->enabled()) {
                op->call(c.get(), host::Value(amount));
                return;
            }
        }
}

} // namespace

void NpcAttack::fire() {
    const float now = static_cast<float>(world().time().time());
    // Calls that come too early are dropped, not queued.
    if (now < lastFireTime + fireInterval) return;
    lastFireTime = now;
    // A burst can outlast the fire interval; stopping it keeps two from overlapping.
    stopRoutine("burst");
    startRoutine(burst(burstShots), "burst");
}

// The first shot goes at once, even for a count of zero. Three shots 0.2 seconds apart leave at 0,
// 0.2 and 0.4.
host::Routine NpcAttack::burst(int shots) {
    shootOnce();
    for (int i = 1; i < shots; ++i) {
        co_await host::seconds(burstInterval);
        // Looked up again after each wait, as the NPC may have died or lost the component
        // meanwhile.
        const ShooterNpc* npc = getComponent<ShooterNpc>();
        if (!npc || !npc->alive() || !keepsBursting(*npc)) co_return;
        shootOnce();
    }
}

bool NpcAttack::keepsBursting(const ShooterNpc& npc) {
    const host::Transform* target = npc.target.get();
    if (!target) return false;
    // A target with its own AI is judged by its life alone; any other must be the player or a part
    // of it.
    if (const ShooterNpc* other = npc.TargetAIComponent.get()) return other->alive();
    const host::GameObject* player = npc.playerObj.get();
    return target == npc.playerTransform.get() || (player && within(*target, *player));
}

// Returns true for whatever the ray meets, whether or not it can be hurt; `out` is written only
// then.
bool NpcAttack::shootOnce(host::RaycastHit* out) {
    ShooterNpc* npc = getComponent<ShooterNpc>();
    if (!npc || !npc->alive()) return false;
    const host::Vec3 origin = npc->eyePoint();
    const host::Vec3 toAim = npc->lastVisibleTargetPosition - origin;
    // An aim point at the eye gives no direction to fire in.
    if (toAim.sqrMagnitude() < host::kEpsilon) return false;
    const host::Vec3 dir = spreadOut(toAim.normalized(), spread, world().random());
    // Misses count too, and the count stops at its limit instead of wrapping.
    shotsFired = host::saturatingAdd(shotsFired, 1);
    if (host::AudioSource* source = fireSound ? getComponent<host::AudioSource>() : nullptr)
        source->playOneShot(fireSound);
    const host::RaycastHit* met = nullptr;
    const auto hits =
        world().physics().raycastAll(origin, dir, range, npc->searchMask, host::QueryTriggers::Ignore);
    // The first hit outside the shooter's own hierarchy is taken, so its own colliders don't stop
    // the shot.
    for (const host::RaycastHit& h : hits)
        if (h.transform && !within(*h.transform, npc->gameObject())) {
            met = &h;
            break;
        }
    if (logShots)
        host::logInfo(
            gameObject().name() + " fires" +
            (met && met->gameObject ? " and hits " + met->gameObject->name() : std::string(" and misses")));
    if (!met) return false;
    if (out) *out = *met;
    if (host::GameObject* hitObject = met->gameObject.get()) hurt(*hitObject, damage, npc->gameObject());
    return true;
}

void NpcAttack::reflect(host::TypeBuilder<NpcAttack>& t) {
    t.field("damage", &NpcAttack::damage)
        .field("range", &NpcAttack::range)
        .field("spread", &NpcAttack::spread)
        .field("fireInterval", &NpcAttack::fireInterval)
        .field("burstShots", &NpcAttack::burstShots)
        .field("burstInterval", &NpcAttack::burstInterval)
        .field("logShots", &NpcAttack::logShots)
        .field("fireSound", &NpcAttack::fireSound)
        .field("shotsFired", &NpcAttack::shotsFired)
        .field("lastFireTime", &NpcAttack::lastFireTime)
        .op("fire", &NpcAttack::fire);
}

TRIFORM_COMPONENT(NpcAttack)
