// An NPC's shot counter stops at its top: a long fight never wraps it; each
// shot sounds its weapon's fire sound.
#include "npc_fixture.h"

#include "host/audio.h"

#include <algorithm>
#include <climits>

namespace npc_test {
namespace {

TEST_F(NpcTest, AnNpcsShotCounterStopsAtItsTop) {
    AI& guard =
        npc("Guard", {0, 0, 0}, 2, [](AI& a) { a.getComponent<NpcAttack>()->shotsFired = INT_MAX - 1; });
    placePlayer({0, 0, 6});
    stepSeconds(4);
    EXPECT_EQ(guard.getComponent<NpcAttack>()->shotsFired, INT_MAX) << "it fired at least once, and more";
}

TEST_F(NpcTest, EveryShotPlaysTheFireSoundOnTheNpcsSource) {
    const host::AudioClip shot("shot", 0.3f);
    AI& guard = npc("Guard", {0, 0, 0}, 2, [&](AI& a) { a.getComponent<NpcAttack>()->fireSound = &shot; });
    placePlayer({0, 0, 6});
    stepSeconds(4);
    const auto& plays = w().audio().plays();
    const auto played = [&](const char* object) {
        return std::ranges::count_if(plays, [&](const host::PlayRecord& p) {
            return p.object == object && p.clip == "shot" && p.oneShot;
        });
    };
    ASSERT_GT(guard.getComponent<NpcAttack>()->shotsFired, 0);
    EXPECT_EQ(played("Guard"), guard.getComponent<NpcAttack>()->shotsFired);
}

} // namespace
} // namespace npc_test
