/*
 * Kills an enemy that has marked children and checks at once, without another step, which minimap
 * markers are still shown.
 */
#include "combat/exploder_me.h"
#include "kits/minimap/minimap_marker.h"
#include "support/world_fixture.h"

using testing_support::WorldTest;

// A dying enemy carrying another marked object (a rider, a turret) hides
// only its own marker.
TEST_F(WorldTest, DeathHidesTheEnemysOwnMarkerOnly) {
    load(R"({"name": "t", "objects": [
        {"name": "Enemy", "tag": "Enemy", "components": [{"type": "ExploderMe"}, {"type": "MinimapMarker"}],
         "children": [{"name": "Rider", "components": [{"type": "MinimapMarker"}]},
                      {"name": "Stowed", "active": false, "components": [{"type": "MinimapMarker"}]}]}
    ]})");
    step();
    host::GameObject& enemy = object("Enemy");
    enemy.getComponent<ExploderMe>()->Death();
    EXPECT_FALSE(enemy.getComponent<MinimapMarker>()->shown);
    EXPECT_TRUE(object("Enemy/Rider").getComponent<MinimapMarker>()->shown);
    // The child was inactive during the death, so it is switched on to show that its marker was
    // not turned off meanwhile.
    object("Enemy/Stowed").setActive(true);
    EXPECT_TRUE(object("Enemy/Stowed").getComponent<MinimapMarker>()->shown);
}
