/*
 * Describes the animator controller for climbing as one layer of states with "Hang.Idle" at its
 * centre. Flags or the "AxisX" value lead out of it into climbs, corners, edge ends, the overhang
 * and the shimmy, and most of these return once the flag drops or the axis is centred. The states
 * are added first and then linked by name, so a renamed state has to be changed in the transitions
 * too.
 */
#pragma once
// A climb controller whose timing the climbing tests rely on: the moves that
// hold the hero back ("Pre", the pull-up "Top", the overhang swing "Oh") are
// entered at once, the pull-up stays in its state after one play-through, and
// the shimmy loops in one second so its halves are half a second each.
#include "hero_controllers.h"

namespace climb_test {

using hero_test::LayerBuilder;
using hero_test::off;
using hero_test::on;

// Named so that tests can time against them: at 50 steps a second, as the climbing tests count,
// they last 15 and 60 steps.
inline constexpr float kPreLength = 0.3f;
inline constexpr float kTopLength = 1.2f;

inline host::AnimatorControllerDefinition controller() {
    host::AnimatorControllerDefinition def;
    def.parameters =
        hero_test::params({"AxisX", "AxisY", "MouseX"}, {"RandomM"},
                          {"Grounded", "Jump", "Climb", "ClimbShort", "ClimbDown", "ClimbDownShort", "Top",
                           "Overhang", "WallClimb", "HangL", "HangR", "CornerL", "CornerR"});
    LayerBuilder l;
    l.layer.name = "Base Layer";
    l.state("Hang.Idle", "Hang", 1, true)
        .state("Hang.Shimmy", "Hang", 1, true)
        .state("Hang.EndL", "Hang", 1, true)
        .state("Hang.EndR", "Hang", 1, true)
        .state("Climb.Pre", "Pre", kPreLength, false)
        .state("Climb.Up", "Climb", 0.8f, true)
        .state("Climb.UpShort", "Climb", 0.5f, true)
        .state("Climb.Down", "Climb", 0.8f, true)
        .state("Climb.DownShort", "Climb", 0.5f, true)
        .state("Climb.Overhang", "Oh", 0.6f, false)
        .state("Climb.Top", "Top", kTopLength, false)
        .state("Climb.Wall", "Wall", 1, true)
        .state("Corner.CornerL", "Corner", 0.8f, true)
        .state("Corner.CornerR", "Corner", 0.8f, true)
        .state("Climb.Jump", "Jump", 0.4f, false);

    // Each flag is paired with the move it selects. With "ClimbShort" on, the path is Hang.Idle,
    // Climb.Pre, Climb.UpShort, and back to Hang.Idle when the flag drops.
    const std::pair<const char*, const char*> starts[] = {{"Climb", "Climb.Up"},
                                                          {"ClimbShort", "Climb.UpShort"},
                                                          {"ClimbDown", "Climb.Down"},
                                                          {"ClimbDownShort", "Climb.DownShort"}};
    for (const auto& [flag, move] : starts) {
        l.go("Hang.Idle", "Climb.Pre", {on(flag)}, 0);
        // The four moves share one "Climb.Pre", so the flag has to stay on through it to pick the
        // way out. If it drops early, none of these transitions applies.
        l.after("Climb.Pre", move, 1, {on(flag)}, 0);
        l.go(move, "Hang.Idle", {off(flag)});
    }
    // The pull-up can begin from all four hanging states. No transition starts from "Climb.Top" by
    // name, which is why it stays there after playing.
    for (const char* hold : {"Hang.Idle", "Hang.Shimmy", "Hang.EndL", "Hang.EndR"})
        l.go(hold, "Climb.Top", {on("Top")}, 0);
    for (const char* hold : {"Hang.Idle", "Hang.Shimmy"})
        l.go(hold, "Corner.CornerL", {on("CornerL")})
            .go(hold, "Corner.CornerR", {on("CornerR")})
            .go(hold, "Hang.EndL", {on("HangL")})
            .go(hold, "Hang.EndR", {on("HangR")});
    // The shimmy needs two entries, as the conditions in one list must hold together and no
    // "AxisX" is both above 0.1 and below -0.1. The way back uses that rule and asks for both
    // limits: 0.3 or -0.3 shimmies, 0.05 returns to idle.
    l.go("Hang.Idle", "Climb.Overhang", {on("Overhang")})
        .after("Climb.Overhang", "Hang.Idle")
        .go("Hang.Idle", "Climb.Wall", {on("WallClimb")})
        .go("Climb.Wall", "Hang.Idle", {off("WallClimb")})
        .go("Hang.Idle", "Hang.Shimmy", {{"AxisX", host::AnimatorConditionMode::Greater, 0.1f}})
        .go("Hang.Idle", "Hang.Shimmy", {{"AxisX", host::AnimatorConditionMode::Less, -0.1f}})
        .go("Hang.Shimmy", "Hang.Idle",
            {{"AxisX", host::AnimatorConditionMode::Less, 0.1f},
             {"AxisX", host::AnimatorConditionMode::Greater, -0.1f}})
        .go("Hang.EndL", "Hang.Idle", {off("HangL")})
        .go("Hang.EndR", "Hang.Idle", {off("HangR")})
        .go("Corner.CornerL", "Hang.Idle", {off("CornerL")})
        .go("Corner.CornerR", "Hang.Idle", {off("CornerR")})
        .go("", "Climb.Jump", {on("Jump")}, 0.05f)
        .after("Climb.Jump", "Hang.Idle");
    // Copies the layer, so states and transitions have to be added before this.
    def.layers = {l.layer};
    return def;
}

} // namespace climb_test
