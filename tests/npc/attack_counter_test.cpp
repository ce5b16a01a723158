// An NPC's shot counter stops at its top: a long fight never wraps it.
#include "npc_fixture.h"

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

} // namespace
} // namespace npc_test
