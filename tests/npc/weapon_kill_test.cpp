// A death by the player's weapon: the NPC leaves the registry and stops acting.
#include "host/world.h"
#include "npc_fixture.h"

namespace npc_test {
namespace {

using WeaponKillTest = NpcTest;

TEST_F(WeaponKillTest, AnNpcKilledByThePlayersWeaponLeavesTheRegistry) {
    // A shoot range of 0 is set before the first step, and the NPC has to be in the registry
    // first, or its absence later would prove nothing.
    AI& ai = npc("Target", {0, 0, 0}, 2, [](AI& a) { a.shootRange = 0; });
    stepSeconds(0.5f);
    ASSERT_TRUE(registry->contains(ai));
    host::GameObject& muzzle = world().createObject("Muzzle");
    muzzle.transform().setPosition({0, 1, -6});
    weapons->aimFrom = &muzzle.transform();
    weapon->damage = 30;
    // The predicate fires the weapon itself, so each evaluation tries another shot.
    ASSERT_TRUE(stepUntil(
        [&] {
            weapons->Fire();
            return ai.CharacterDamageComponent->dead;
        },
        3));
    EXPECT_FALSE(registry->contains(ai));
    EXPECT_FALSE(ai.enabled());
    // Read after the death, so the later comparison counts only shots by a dead NPC.
    const int shotsBefore = ai.NPCAttackComponent->shotsFired;
    placePlayer({0, 0, 5});
    stepSeconds(2);
    EXPECT_EQ(ai.NPCAttackComponent->shotsFired, shotsBefore);
}

} // namespace
} // namespace npc_test
