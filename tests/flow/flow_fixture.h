#pragma once
// The game's own content, with a settings database file.
#include "flow/level_manager.h"
#include "support/world_fixture.h"

namespace flow_testing {

class GameTest : public testing_support::WorldTest {
protected:
    GameTest()
        : WorldTest({.content = testing_support::contentDir(),
                     .settings = testing_support::SettingsStore::File,
                     .resets = {[] { Level_manager::LevelNum = 0; }}}) {}

    host::Settings& settings() { return world().settings(); }
    Level_manager& manager() { return *object("Game Manager").getComponent<Level_manager>(); }
    const std::string& scene() { return world().scenes().activeName(); }
    // Frames until the scene is replaced (even by itself), up to `limit`.
    int framesUntilSceneChanges(int limit) {
        host::Ref<host::GameObject> first = world().roots().back();
        for (int i = 1; i <= limit; ++i) {
            step();
            if (!first) return i;
        }
        return -1;
    }
};

} // namespace flow_testing
