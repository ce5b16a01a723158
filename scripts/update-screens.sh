#!/bin/sh
# Rewrites the reference pictures of the game's screens (tests/window/reference/) from the
# current build: run after a change that is meant to alter a screen, then look at each picture.
set -e
build=${1:-build/default}
cmake --build "$build" --target window_tests triform
TRIFORM_UPDATE_SCREENS=1 "$build/tests/window_tests" --gtest_filter='Screens/PlayWindowReference.*'
