#!/usr/bin/env bash
# Sets up, builds and starts the game in a window (arguments go to `triform play`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target triform
exec build/release/app/triform play "$@"
