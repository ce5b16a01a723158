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

host::AnimatorControllerDefinition controller();

} // namespace climb_test
